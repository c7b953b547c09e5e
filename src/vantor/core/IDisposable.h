#pragma once

namespace Vantor
{

/// An object that can be told to let go of what it holds and to leave the registries it joined.
class IDisposable
{
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

} // namespace Vantor

#pragma once

#include "base/Object.h"

#include <memory>

namespace Vantor
{

/// An entry of a process-wide registry that does not own what it lists. When the listed object is a shared object,
/// the entry notices that it has gone, so that a registry never calls an object that left without signing off.
template <class T>
struct Listed
{
    T* target = nullptr;
    std::weak_ptr<const Base::Object> owner;
    bool shared = false;

    static Listed Of(T& target)
    {
        Listed listed{&target, {}, false};
        if (const auto* object = dynamic_cast<const Base::Object*>(&target))
        {
            listed.owner = object->weak_from_this();
            listed.shared = !listed.owner.expired();
        }
        return listed;
    }

    /// False once a shared target is gone from memory.
    bool IsHeld() const { return !shared || !owner.expired(); }
};

} // namespace Vantor

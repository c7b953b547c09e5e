#pragma once

#include "base/Object.h"

#include <memory>
#include <string>

namespace CorvaneEngine
{

/// The player preferences' text operations for Lua, on the same store as `DatabaseManager`. A singleton made on first
/// use.
class Persistence : public Base::Object
{
public:
    static std::shared_ptr<Persistence> Instance();
    /// Forgets the singleton; the next `Instance` makes a new one.
    static void Destroy();

    std::string GetString(const std::string& key) const;
    void SetString(const std::string& key, const std::string& value);
    void Save();
};

} // namespace CorvaneEngine

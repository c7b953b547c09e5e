/*
 * Writes settings by name or by number and keeps the global text map. Both `SetProperty` forms end
 * in the same lookup by field name, and all state lives in static members.
 */
#include "corvane/core/Environment.h"

#include "corvane/core/StaticFields.h"

#include <boost/describe/enum_to_string.hpp>

namespace CorvaneEngine
{

void Environment::SetProperty(std::string_view fieldName, const Base::Value& fieldValue)
{
    SetStaticField<Environment>("Environment", "setting", fieldName, fieldValue);
}

void Environment::SetProperty(FIELD_NAME fieldName, const Base::Value& fieldValue)
{
    // The enumerator's name doubles as the field's name, so the two must stay spelled alike: 10
    // gives "FRAME_RATE", which is then looked up as a field. A number outside the enum, such as
    // 15, gives null and raises the error.
    const char* name = boost::describe::enum_to_string(fieldName, nullptr);
    if (!name)
        throw Base::ArgumentError("Environment has no setting number " + std::to_string(static_cast<int>(fieldName)));
    SetProperty(name, fieldValue);
}

void Environment::SetGlobalEnv(const std::string& key, const std::string& value)
{
    // A repeated key takes the new value but keeps its first place in the order.
    GLOBAL_ENV_MAPPING.insert_or_assign(key, value);
}

std::optional<std::string> Environment::GetGlobalEnv(const std::string& key)
{
    const auto found = GLOBAL_ENV_MAPPING.find(key);
    if (found == GLOBAL_ENV_MAPPING.end())
        return std::nullopt;
    return found->second;
}

void Environment::CleanupGlobalEnv()
{
    GLOBAL_ENV_MAPPING.clear();
}

const std::string& Environment::BundlePassword()
{
    if (LuaBundlePassword.empty())
        throw Base::InvalidStateError("No Lua bundle password is set");
    return LuaBundlePassword;
}

} // namespace CorvaneEngine

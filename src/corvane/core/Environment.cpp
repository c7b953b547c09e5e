#include "corvane/core/Environment.h"

#include <boost/describe/enum_to_string.hpp>
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

namespace CorvaneEngine
{

namespace
{

template <class T>
std::optional<T> Converted(const Base::Value& value)
{
    if constexpr (std::is_same_v<T, std::string>)
        return value.Is<std::string>() ? std::optional<std::string>(value.Get<std::string>()) : std::nullopt;
    else
        return value.TryAs<T>();
}

template <class T>
const char* KindOf()
{
    if constexpr (std::is_same_v<T, bool>)
        return "Bool";
    else if constexpr (std::is_same_v<T, int>)
        return "Int32";
    else if constexpr (std::is_same_v<T, float>)
        return "Float";
    else
        return "Text";
}

} // namespace

void Environment::SetProperty(std::string_view fieldName, const Base::Value& fieldValue)
{
    using Settings =
        boost::describe::describe_members<Environment, boost::describe::mod_public | boost::describe::mod_static>;
    bool found = false;
    boost::mp11::mp_for_each<Settings>([&](auto member) {
        if (found || fieldName != member.name)
            return;
        found = true;
        using Type = std::remove_reference_t<decltype(*member.pointer)>;
        auto value = Converted<Type>(fieldValue);
        // The value's kind only: the password must not reach a log through an error text.
        if (!value)
            throw Base::CastError("Environment." + std::string(member.name) + " takes a " + KindOf<Type>() +
                                  ", not a " + std::string(Base::KindName(fieldValue.Kind())));
        *member.pointer = *std::move(value);
    });
    if (!found)
        throw Base::ArgumentError("Environment has no setting " + std::string(fieldName));
}

void Environment::SetProperty(FIELD_NAME fieldName, const Base::Value& fieldValue)
{
    const char* name = boost::describe::enum_to_string(fieldName, nullptr);
    if (!name)
        throw Base::ArgumentError("Environment has no setting number " + std::to_string(static_cast<int>(fieldName)));
    SetProperty(name, fieldValue);
}

void Environment::SetGlobalEnv(const std::string& key, const std::string& value)
{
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

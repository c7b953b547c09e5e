#include "corvane/update/Version.h"

#include "base/Files.h"
#include "corvane/core/Debugger.h"
#include "corvane/core/Resource.h"

#include <boost/describe/enum_to_string.hpp>
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>
#include <fmt/format.h>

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

} // namespace

void Version::Save()
{
    const std::string path = fmt::format("{0}/{1}", Resource::DATA_PATH(), FILE_NAME);
    try
    {
        Base::WriteFileAtomically(path, RecordText());
    }
    catch (const Base::Error& error)
    {
        Debugger::LogError(std::string(error.what()));
    }
}

void Version::SetProperty(std::string_view fieldName, const Base::Value& fieldValue)
{
    using Fields =
        boost::describe::describe_members<Version, boost::describe::mod_public | boost::describe::mod_static>;
    bool found = false;
    boost::mp11::mp_for_each<Fields>([&](auto member) {
        if (found || fieldName != member.name)
            return;
        found = true;
        using Type = std::remove_reference_t<decltype(*member.pointer)>;
        auto value = Converted<Type>(fieldValue);
        if (!value)
            throw Base::CastError("Version." + std::string(member.name) + " takes a " +
                                  (std::is_same_v<Type, int> ? "Int32" : "Text") + ", not a " +
                                  std::string(Base::KindName(fieldValue.Kind())));
        *member.pointer = *std::move(value);
    });
    if (!found)
        throw Base::ArgumentError("Version has no field " + std::string(fieldName));
}

void Version::SetProperty(FIELD_NAME fieldName, const Base::Value& fieldValue)
{
    const char* name = boost::describe::enum_to_string(fieldName, nullptr);
    if (!name)
        throw Base::ArgumentError("Version has no field number " + std::to_string(static_cast<int>(fieldName)));
    SetProperty(name, fieldValue);
}

std::string Version::ApplicationVersionName()
{
    return fmt::format("{0}.{1}.{2}.{3}_{4}", APPLICATION_MAJOR, APPLICATION_MINOR, APPLICATION_REVISE,
                       APPLICATION_DATE, APPLICATION_LETTER);
}

std::string Version::FrameworkVersionName()
{
    return fmt::format("{0}.{1}.{2}.{3}_{4}", FRAMEWORK_MAJOR, FRAMEWORK_MINOR, FRAMEWORK_REVISE, FRAMEWORK_DATE,
                       FRAMEWORK_LETTER);
}

std::string Version::RecordText()
{
    return fmt::format("{0}.{1}.{2}.{3}.{4}", APPLICATION_MAJOR, APPLICATION_MINOR, APPLICATION_REVISE,
                       APPLICATION_DATE, APPLICATION_LETTER);
}

} // namespace CorvaneEngine

/*
 * Formats the static version fields as text, stores the application's record in the data folder
 * and sets an application field by name or by number. The fields are read at the time of the call,
 * so a value changed through `SetProperty` reaches the disk only with a later `Save`.
 */
#include "corvane/update/Version.h"

#include "base/Files.h"
#include "corvane/core/Debugger.h"
#include "corvane/core/Resource.h"
#include "corvane/core/StaticFields.h"

#include <boost/describe/enum_to_string.hpp>
#include <fmt/format.h>

namespace CorvaneEngine
{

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
    SetStaticField<Version>("Version", "field", fieldName, fieldValue);
}

void Version::SetProperty(FIELD_NAME fieldName, const Base::Value& fieldValue)
{
    // The enumerators and the described static fields share their names, so number 2 becomes
    // "APPLICATION_REVISE" and the overload by name does the rest. A number outside the enum, such
    // as 7, yields the null default and raises before any field is touched.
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

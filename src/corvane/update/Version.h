#pragma once

#include "base/Value.h"

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include <string>
#include <string_view>

namespace CorvaneEngine
{

/// The process-wide version record: the engine layer's own version, and the application's, which the start-up fills
/// from the packaged or the stored "version.txt" and the hot update moves on. Main thread only; Lua reads and writes
/// the five application fields directly.
class Version
{
public:
    /// The application fields, as `SetProperty` and the version record's parts number them.
    enum class FIELD_NAME
    {
        APPLICATION_MAJOR = 0,
        APPLICATION_MINOR = 1,
        APPLICATION_REVISE = 2,
        APPLICATION_DATE = 3,
        APPLICATION_LETTER = 4,
    };
    BOOST_DESCRIBE_NESTED_ENUM(FIELD_NAME, APPLICATION_MAJOR, APPLICATION_MINOR, APPLICATION_REVISE, APPLICATION_DATE,
                               APPLICATION_LETTER)

    static inline int FRAMEWORK_MAJOR = 1;
    static inline int FRAMEWORK_MINOR = 2;
    static inline int FRAMEWORK_REVISE = 4;
    static inline std::string FRAMEWORK_DATE = "20190918";
    static inline std::string FRAMEWORK_LETTER = "RC";

    /// The application's version number; the version server may replace it.
    static inline int APPLICATION_MAJOR = 1;
    /// The highest download level recorded as complete.
    static inline int APPLICATION_MINOR = 0;
    /// The resource version.
    static inline int APPLICATION_REVISE = 0;
    static inline std::string APPLICATION_DATE = "20180101";
    static inline std::string APPLICATION_LETTER = "Alpha";

    /// The name of the record's file in the data folder.
    static constexpr const char* FILE_NAME = "version.txt";

    /// Replaces "version.txt" in the data folder with the five application fields joined by '.', no line end. The
    /// file is written beside its target and renamed over it, so a crash leaves the old record or the new one,
    /// never a cut one. A failure is logged at error level and goes no further.
    static void Save();
    /// The stored record is read by the start-up, not here.
    static void Load() {}

    /// Sets the application field of that name; the value must be of its kind (a whole number for the first three,
    /// text for the others). Another name raises `ArgumentError`, a value of another kind `CastError`; the record
    /// keeps its values then.
    static void SetProperty(std::string_view fieldName, const Base::Value& fieldValue);
    static void SetProperty(FIELD_NAME fieldName, const Base::Value& fieldValue);

    /// "1.0.0.20180101_Alpha" for a fresh process.
    static std::string ApplicationVersionName();
    /// "1.2.4.20190918_RC".
    static std::string FrameworkVersionName();

    /// The text that `Save` writes: "1.0.0.20180101.Alpha" for a fresh process.
    static std::string RecordText();

private:
    BOOST_DESCRIBE_CLASS(Version, (),
                         (APPLICATION_MAJOR, APPLICATION_MINOR, APPLICATION_REVISE, APPLICATION_DATE,
                          APPLICATION_LETTER),
                         (), ())
};

} // namespace CorvaneEngine

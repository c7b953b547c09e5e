#pragma once

#include "base/Errors.h"
#include "base/Value.h"

#include <boost/describe/enum.hpp>

#include <string_view>

namespace CorvaneEngine
{

/// A failed `Debugger::Assert`. Nothing in the engine layer catches it: it ends the operation, and a facade pass with
/// it, and reaches whoever drives the frame.
struct AssertError : Base::AssertionError
{
    using Base::AssertionError::AssertionError;
};

/// The engine layer's levelled log and its asserts. There is no level filter: DEBUG and INFO go to the engine's plain
/// channel, WARN to its warning channel, ERROR and FATAL to its error channel.
///
/// The two-argument forms format "{0}", "{1}" ... templates first; a template that names a missing argument raises a
/// `Base::FormatError`.
class Debugger
{
public:
    enum class DEBUG_LEVEL
    {
        UNKNOWN = 0,
        DEBUG = 1,
        INFO = 2,
        WARN = 3,
        ERROR = 4,
        FATAL = 5,
    };
    BOOST_DESCRIBE_NESTED_ENUM(DEBUG_LEVEL, UNKNOWN, DEBUG, INFO, WARN, ERROR, FATAL)

    static void LogDebug(const Base::Value& message) { Log(DEBUG_LEVEL::DEBUG, message); }
    static void LogDebug(std::string_view format, const Base::ValueList& args);
    static void LogInfo(const Base::Value& message) { Log(DEBUG_LEVEL::INFO, message); }
    static void LogInfo(std::string_view format, const Base::ValueList& args);
    static void LogWarn(const Base::Value& message) { Log(DEBUG_LEVEL::WARN, message); }
    static void LogWarn(std::string_view format, const Base::ValueList& args);
    static void LogError(const Base::Value& message) { Log(DEBUG_LEVEL::ERROR, message); }
    static void LogError(std::string_view format, const Base::ValueList& args);
    static void LogFatal(const Base::Value& message) { Log(DEBUG_LEVEL::FATAL, message); }
    static void LogFatal(std::string_view format, const Base::ValueList& args);

    /// Writes the message's text to the level's channel; `UNKNOWN` writes nothing.
    static void Log(DEBUG_LEVEL level, const Base::Value& message);

    /// Raise an `AssertError` when `condition` is false: without text, with the message's text, or with the formatted
    /// text. The formatting form formats whether or not the condition holds.
    static void Assert(bool condition);
    static void Assert(bool condition, const Base::Value& message);
    static void Assert(bool condition, std::string_view format, const Base::ValueList& args);

    /// "{0}" templates, as the logging forms fill them.
    static std::string Format(std::string_view format, const Base::ValueList& args);
};

} // namespace CorvaneEngine

/*
 * Turns templates and values into log lines or assertion errors. The template forms of logging
 * fill in the text first and hand it to `Log`, which alone chooses the runtime channel. Asserts
 * write no log: they throw, and the text travels in the error.
 */
#include "corvane/core/Debugger.h"

#include "base/TextFormat.h"
#include "runtime/io/Log.h"

namespace CorvaneEngine
{

std::string Debugger::Format(std::string_view format, const Base::ValueList& args)
{
    return Base::FormatTemplate(format, args);
}

void Debugger::LogDebug(std::string_view format, const Base::ValueList& args)
{
    Log(DEBUG_LEVEL::DEBUG, Format(format, args));
}

void Debugger::LogInfo(std::string_view format, const Base::ValueList& args)
{
    Log(DEBUG_LEVEL::INFO, Format(format, args));
}

void Debugger::LogWarn(std::string_view format, const Base::ValueList& args)
{
    Log(DEBUG_LEVEL::WARN, Format(format, args));
}

void Debugger::LogError(std::string_view format, const Base::ValueList& args)
{
    Log(DEBUG_LEVEL::ERROR, Format(format, args));
}

void Debugger::LogFatal(std::string_view format, const Base::ValueList& args)
{
    Log(DEBUG_LEVEL::FATAL, Format(format, args));
}

void Debugger::Log(DEBUG_LEVEL level, const Base::Value& message)
{
    // Levels that share a case share a channel, so FATAL is written like ERROR and then returns to
    // the caller; it does not stop the program. There is no default case, so a number cast from
    // outside the enum writes nothing, just like `UNKNOWN`.
    switch (level)
    {
    case DEBUG_LEVEL::DEBUG:
    case DEBUG_LEVEL::INFO:
        Runtime::Log::Info(message.ToString());
        break;
    case DEBUG_LEVEL::WARN:
        Runtime::Log::Warning(message.ToString());
        break;
    case DEBUG_LEVEL::ERROR:
    case DEBUG_LEVEL::FATAL:
        Runtime::Log::Error(message.ToString());
        break;
    case DEBUG_LEVEL::UNKNOWN:
        break;
    }
}

void Debugger::Assert(bool condition)
{
    if (!condition)
        throw AssertError("");
}

void Debugger::Assert(bool condition, const Base::Value& message)
{
    if (!condition)
        throw AssertError(message.ToString());
}

void Debugger::Assert(bool condition, std::string_view format, const Base::ValueList& args)
{
    // Formatted first, so that a bad template shows even while the condition holds.
    const std::string text = Format(format, args);
    if (!condition)
        throw AssertError(text);
}

} // namespace CorvaneEngine

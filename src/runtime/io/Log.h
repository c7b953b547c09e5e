#pragma once

#include "base/Event.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Runtime
{

enum class LogType
{
    Plain,     // what a script prints: written as it is
    Info,      // "I "
    Warning,   // "W "
    Error,     // "E "
    Assert,    // "E ": a failed assertion that reached a frame's guard
    Exception, // "E ": any other C++ error that reached a frame's guard
};

/// One message of the log: its kind, its text and, for errors, the place it came from (a script's traceback, or the
/// C++ error's type and message, since C++ keeps no trace of its own); empty where there is none.
struct LogEntry
{
    LogType type;
    std::string_view text;
    std::string_view stackTrace;
};

/// The engine's log: one line a message on standard output, behind the mark of its type, and the lines of its stack
/// trace behind a tab. Every message is also raised on the log's event, on the thread that logged it, before it is
/// written.
class Log
{
public:
    static void Plain(std::string_view text) { Write(LogType::Plain, text); }
    static void Info(std::string_view text) { Write(LogType::Info, text); }
    static void Warning(std::string_view text) { Write(LogType::Warning, text); }
    static void Error(std::string_view text, std::string_view stackTrace = {})
    {
        Write(LogType::Error, text, stackTrace);
    }
    /// An error caught where a frame goes on without it: `context` and the error's message, with a script's traceback
    /// when the message carries one and the error's type and message otherwise. A failed assertion is an Assert, any
    /// other error an Exception.
    static void Exception(const std::exception& error, std::string_view context);
    static void Write(LogType type, std::string_view text, std::string_view stackTrace = {});

    /// A message that carries a script's traceback ("...\nstack traceback:\n..."), cut into the message and the
    /// traceback; the whole text and an empty trace for any other.
    static std::pair<std::string_view, std::string_view> SplitTraceback(std::string_view text);

    /// The log's event. Handlers run on the logging thread, under the log's lock, before the message is written; a
    /// handler's error is dropped so that the message still reaches the output.
    static Base::Connection ConnectMessageLogged(std::function<void(LogType, std::string_view)> handler);
    /// The same with the whole entry, its stack trace included.
    static Base::Connection ConnectEntryLogged(std::function<void(const LogEntry&)> handler);

    /// Stops or resumes writing to standard output; the event is raised either way. Tests use it to keep their output
    /// readable.
    static void SetEcho(bool on);

    /// A warning or error whose text was written before is counted instead of written again, so that a fault met on
    /// every frame gives one line, not one a frame; the event is still raised each time. This writes, for each such
    /// line, how many more times it came, and starts counting afresh. The player calls it at the end of the run.
    static void WriteRepeats();
};

} // namespace Runtime

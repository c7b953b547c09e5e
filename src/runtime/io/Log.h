#pragma once

#include "base/Event.h"

#include <functional>
#include <string>
#include <string_view>

namespace Runtime
{

enum class LogType
{
    Plain,   // what a script prints: written as it is
    Info,    // "I "
    Warning, // "W "
    Error,   // "E "
};

/// The engine's log: one line a message on standard output, behind the mark of its type. Every message is also
/// raised on the log's event, on the thread that logged it, before it is written.
class Log
{
public:
    static void Plain(std::string_view text) { Write(LogType::Plain, text); }
    static void Info(std::string_view text) { Write(LogType::Info, text); }
    static void Warning(std::string_view text) { Write(LogType::Warning, text); }
    static void Error(std::string_view text) { Write(LogType::Error, text); }
    static void Write(LogType type, std::string_view text);

    /// The log's event. Handlers run on the logging thread, under the log's lock, before the message is written; a
    /// handler's error is dropped so that the message still reaches the output.
    static Base::Connection ConnectMessageLogged(std::function<void(LogType, std::string_view)> handler);

    /// Stops or resumes writing to standard output; the event is raised either way. Tests use it to keep their output
    /// readable.
    static void SetEcho(bool on);

    /// A warning or error whose text was written before is counted instead of written again, so that a fault met on
    /// every frame gives one line, not one a frame; the event is still raised each time. This writes, for each such
    /// line, how many more times it came, and starts counting afresh. The player calls it at the end of the run.
    static void WriteRepeats();
};

} // namespace Runtime

#include "runtime/io/Log.h"

#include "base/Errors.h"
#include "base/Object.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <typeinfo>

namespace Runtime
{

namespace
{

std::recursive_mutex& Lock()
{
    static std::recursive_mutex lock;
    return lock;
}

std::atomic<bool> echo{true};

std::string_view Mark(LogType type)
{
    switch (type)
    {
    case LogType::Info:
        return "I ";
    case LogType::Warning:
        return "W ";
    case LogType::Error:
    case LogType::Assert:
    case LogType::Exception:
        return "E ";
    case LogType::Plain:
        break;
    }
    return "";
}

Base::Event<const LogEntry&>& MessageLogged()
{
    static Base::Event<const LogEntry&> event;
    return event;
}

constexpr std::string_view tracebackMark = "\nstack traceback:";

} // namespace

Base::Connection Log::ConnectMessageLogged(std::function<void(LogType, std::string_view)> handler)
{
    return ConnectEntryLogged(
        [handler = std::move(handler)](const LogEntry& entry) { handler(entry.type, entry.text); });
}

Base::Connection Log::ConnectEntryLogged(std::function<void(const LogEntry&)> handler)
{
    const std::lock_guard guard(Lock());
    return MessageLogged().Connect(std::move(handler));
}

void Log::SetEcho(bool on)
{
    echo = on;
}

std::pair<std::string_view, std::string_view> Log::SplitTraceback(std::string_view text)
{
    const auto at = text.find(tracebackMark);
    if (at == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, at), text.substr(at + 1)};
}

void Log::Exception(const std::exception& error, std::string_view context)
{
    const auto [message, traceback] = SplitTraceback(error.what());
    const std::string text = std::string(context) + std::string(message);
    const auto type = dynamic_cast<const Base::AssertionError*>(&error) ? LogType::Assert : LogType::Exception;
    if (!traceback.empty())
        return Write(type, text, traceback);
    Write(type, text, Base::FullClassName(typeid(error)) + ": " + std::string(message));
}

void Log::Write(LogType type, std::string_view text, std::string_view stackTrace)
{
    const std::lock_guard guard(Lock());
    const LogEntry entry{type, text, stackTrace};
    // A handler that fails must not keep the message from the output.
    MessageLogged().ForEach([&](const auto& handler) {
        try
        {
            handler(entry);
        }
        catch (const std::exception&)
        {}
    });
    if (!echo)
        return;
    std::string line(Mark(type));
    line.append(text).push_back('\n');
    // The trace's lines follow behind a tab, so that they read as part of the message above them.
    for (std::size_t start = 0; start < stackTrace.size();)
    {
        const auto end = stackTrace.find('\n', start);
        const auto piece =
            stackTrace.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        line.append("\t").append(piece).push_back('\n');
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

} // namespace Runtime

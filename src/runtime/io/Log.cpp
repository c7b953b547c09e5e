#include "runtime/io/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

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
        return "E ";
    case LogType::Plain:
        break;
    }
    return "";
}

Base::Event<LogType, std::string_view>& MessageLogged()
{
    static Base::Event<LogType, std::string_view> event;
    return event;
}

} // namespace

Base::Connection Log::ConnectMessageLogged(std::function<void(LogType, std::string_view)> handler)
{
    const std::lock_guard guard(Lock());
    return MessageLogged().Connect(std::move(handler));
}

void Log::SetEcho(bool on)
{
    echo = on;
}

void Log::Write(LogType type, std::string_view text)
{
    const std::lock_guard guard(Lock());
    // A handler that fails must not keep the message from the output.
    MessageLogged().ForEach([&](const auto& handler) {
        try
        {
            handler(type, text);
        }
        catch (const std::exception&)
        {}
    });
    if (!echo)
        return;
    std::string line(Mark(type));
    line.append(text).push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

} // namespace Runtime

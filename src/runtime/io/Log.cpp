#include "runtime/io/Log.h"

#include "base/Errors.h"
#include "base/Object.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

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

// The warnings and errors written so far, in the order of their first line, with how often each came again. Bounded:
// past the limit a new text is written each time, as it always was.
struct Repeats
{
    static constexpr std::size_t limit = 4096;
    std::vector<std::pair<std::string, long long>> lines;
    std::unordered_map<std::string, std::size_t> index;
};

Repeats& Written()
{
    static Repeats repeats;
    return repeats;
}

// True when the line is to be written: its first time, or one past the limit.
bool FirstTime(LogType type, std::string_view text)
{
    if (type == LogType::Plain || type == LogType::Info)
        return true;
    auto& written = Written();
    std::string key(Mark(type));
    key.append(text);
    if (const auto found = written.index.find(key); found != written.index.end())
    {
        ++written.lines[found->second].second;
        return false;
    }
    if (written.lines.size() < Repeats::limit)
    {
        written.index.emplace(key, written.lines.size());
        written.lines.emplace_back(std::move(key), 0);
    }
    return true;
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
    if (!echo || !FirstTime(type, text))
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

void Log::WriteRepeats()
{
    const std::lock_guard guard(Lock());
    auto repeats = std::exchange(Written(), {});
    for (const auto& [line, count] : repeats.lines)
    {
        if (count == 0)
            continue;
        // The mark, then the count, then the line's first row only: a traceback is long, and was written once.
        const std::string_view text = std::string_view(line).substr(2);
        const std::string summary = line.substr(0, 2) + "(" + std::to_string(count) + " more time" +
                                    (count == 1 ? "" : "s") + ", not written again) " +
                                    std::string(text.substr(0, text.find('\n'))) + "\n";
        std::fwrite(summary.data(), 1, summary.size(), stdout);
    }
    std::fflush(stdout);
}

} // namespace Runtime

#pragma once

#include "runtime/io/Log.h"

#include <string>
#include <utility>
#include <vector>

namespace Testing
{

/// Keeps what the engine logs while it lives, and keeps it off the test's output.
class LogCapture
{
public:
    LogCapture()
        : m_connection(Runtime::Log::ConnectMessageLogged(
              [this](Runtime::LogType type, std::string_view text) { lines.emplace_back(type, std::string(text)); }))
    {
        Runtime::Log::SetEcho(false);
    }
    ~LogCapture() { Runtime::Log::SetEcho(true); }

    /// The texts logged with that type.
    std::vector<std::string> Of(Runtime::LogType type) const
    {
        std::vector<std::string> texts;
        for (const auto& [logged, text] : lines)
            if (logged == type)
                texts.push_back(text);
        return texts;
    }

    std::vector<std::pair<Runtime::LogType, std::string>> lines;

private:
    Base::Connection m_connection;
};

} // namespace Testing

#pragma once

#include "runtime/io/Log.h"
#include "runtime/scene/World.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VantorTesting
{

/// The runtime's classes and the framework's, once a process.
void RegisterTypes();

/// One frame of `seconds`, game and real time alike.
void Frame(Runtime::World& world, double seconds = 0.1);

/// Runs the process in the zone named (a name of the zone database) while it lives, whatever the zone of the run.
class ZoneScope
{
public:
    explicit ZoneScope(const char* zone);
    ~ZoneScope();
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    std::optional<std::string> m_previous;
};

/// Keeps what the log receives, and keeps it from the test's output.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines(Runtime::LogType type) const;
    bool Has(Runtime::LogType type, std::string_view text) const;
    void Clear() { m_lines.clear(); }

private:
    std::vector<std::pair<Runtime::LogType, std::string>> m_lines;
    Base::Connection m_connection;
};

} // namespace VantorTesting

/*
 * Gives the tests their class registration, a frame step, a time zone that lasts for a scope and a
 * capture of the log. The two scope classes change state of the whole process, the TZ variable and
 * the log's echo, so a test holds them as locals or fixture members and their destructors end the
 * change.
 */
#include "vantor/VantorTesting.h"

#include "runtime/types/RuntimeTypes.h"
#include "runtime/types/TypeRegistry.h"
#include "vantor/VantorTypes.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace VantorTesting
{

void RegisterTypes()
{
    // Once a process, as the player does it; CTest runs each test in a process of its own, a test binary all of them.
    if (!Runtime::TypeRegistry::Instance().Find<Runtime::Component>())
        Runtime::RegisterTypes();
    Vantor::RegisterTypes();
}

void Frame(Runtime::World& world, double seconds)
{
    world.BeginFrame(seconds);
    world.Update();
    world.LateUpdate();
}

ZoneScope::ZoneScope(const char* zone)
{
    // Copied, since the pointer from getenv may not outlive the setenv below. An unset TZ leaves
    // m_previous empty, which tells the destructor to unset it again.
    if (const char* previous = std::getenv("TZ"))
        m_previous = previous;
    ::setenv("TZ", zone, 1);
    ::tzset();
}

ZoneScope::~ZoneScope()
{
    if (m_previous)
        ::setenv("TZ", m_previous->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

LogCapture::LogCapture()
    : m_connection(Runtime::Log::ConnectMessageLogged(
          [this](Runtime::LogType type, std::string_view text) { m_lines.emplace_back(type, std::string(text)); }))
{
    Runtime::Log::SetEcho(false);
}

LogCapture::~LogCapture()
{
    Runtime::Log::SetEcho(true);
}

std::vector<std::string> LogCapture::Lines(Runtime::LogType type) const
{
    std::vector<std::string> lines;
    for (const auto& [each, text] : m_lines)
        if (each == type)
            lines.push_back(text);
    return lines;
}

bool LogCapture::Has(Runtime::LogType type, std::string_view text) const
{
    // Matches a part of the line, so "Could not show offerwall" finds the longer message behind
    // its "[AdvertisementService]" prefix.
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](auto& line) { return line.first == type && line.second.find(text) != std::string::npos; });
}

} // namespace VantorTesting

#pragma once

#include "base/Event.h"
#include "runtime/time/Clock.h"
#include "runtime/types/TypeRegistry.h"
#include "vantor/core/BehaviourSingleton.h"

#include <boost/describe/class.hpp>

#include <cstdint>
#include <cstdio>
#include <string>

namespace Vantor
{

/// Copies every message of the engine's log into a file of its own per run, "VantorLogs/<start time>.log" under the
/// temporary-cache folder, and keeps at most `maximumLogFiles` of them. The text is buffered: it reaches the file when
/// the buffer fills, in `GetCurrentLogContent` and on disposal.
class LogWriter : public BehaviourSingleton<LogWriter>
{
public:
    static void RegisterType();

    ~LogWriter() override;

    static std::string logDirectory();
    bool isEnviromentSupported() const;

    /// The whole text of the current file; the empty text when no file is open.
    std::string GetCurrentLogContent();
    void Dispose() override;

    /// "2025-03-03 14-05-09Z.log" for a run started at 14:05:09 local time on 3 March 2025.
    static std::string FileNameFor(Runtime::Clock::SystemTime start);

    bool enabledInEditor = true;
    bool enabledOnDevelopment = true;
    bool enabledOnProduction = false;
    std::int32_t maximumLogFiles = 10;

protected:
    void Awake() override;

private:
    void Prune() const;
    void Write(const Runtime::LogEntry& entry);

    std::FILE* m_file = nullptr;
    std::string m_path;
    Base::Connection m_subscription;

    BOOST_DESCRIBE_CLASS(LogWriter, (), (enabledInEditor, enabledOnDevelopment, enabledOnProduction, maximumLogFiles),
                         (), ())
};

} // namespace Vantor

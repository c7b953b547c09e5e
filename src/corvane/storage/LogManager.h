#pragma once

#include "corvane/core/Manager.h"

#include <optional>
#include <string>

namespace CorvaneEngine
{

/// The external log file in the data folder that Lua opens and closes (key "LOG_MANAGER"), one line a `Write`; the
/// Lua host writes the script errors that it catches into it.
///
/// The open log is one for the process, shared by every instance. Its writer buffers: lines reach the file when the
/// buffer fills, when the log is closed and when the process ends. Removing the manager leaves the log open. Main
/// thread only.
class LogManager : public Manager
{
public:
    /// Closes the open log, then starts `filename` empty in the data folder. An existing file of that name is first
    /// copied to `backup` in the data folder when one is given, else lost. False, with no log open, when no file name
    /// is given. File errors raise, and leave no log open.
    bool Open(const std::optional<std::string>& filename, const std::optional<std::string>& backup);
    void Close();
    /// Appends the text and a line break to the open log; nothing when no log is open.
    void Write(const std::string& text);

    /// The full path of the log that this instance opened.
    const std::optional<std::string>& ExternalCachedLogFileName() const { return m_externalCachedLogFileName; }
    /// The full path of the backup when one was made, else the backup name exactly as `Open` was given it.
    const std::optional<std::string>& ExternalBackupLogFileName() const { return m_externalBackupLogFileName; }

private:
    std::optional<std::string> m_externalCachedLogFileName;
    std::optional<std::string> m_externalBackupLogFileName;
};

} // namespace CorvaneEngine

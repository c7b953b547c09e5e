/*
 * Copies the entries of the runtime log into one file per start, in a folder under the temporary
 * cache path. Waking checks whether the environment is enabled, prunes old files, opens the new
 * one and only then subscribes, so entries logged earlier are not in it. Each entry becomes one
 * text record in a buffered file. Disposal unsubscribes before it closes the file.
 */
#include "vantor/io/LogWriter.h"

#include "base/Files.h"
#include "base/TextFormat.h"
#include "runtime/Application.h"
#include "vantor/buildinfo/VantorInfo.h"
#include "vantor/time/DateTimeTools.h"

#include <algorithm>
#include <filesystem>

namespace Vantor
{

namespace
{

std::string_view KindName(Runtime::LogType type)
{
    switch (type)
    {
    case Runtime::LogType::Error:
        return "Error";
    case Runtime::LogType::Warning:
        return "Warning";
    case Runtime::LogType::Assert:
        return "Assert";
    case Runtime::LogType::Exception:
        return "Exception";
    default:
        return "Log";
    }
}

// Every line break is followed by a tab, so that a record's later lines stand out from the next record.
std::string Indented(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        out += c;
        if (c == '\n')
            out += '\t';
    }
    return out;
}

bool RunsInEditor()
{
    // `Exists` is asked first, so `Current` is reached only when there is an application.
    return Runtime::Application::Exists() &&
           Runtime::Application::Current().Platform() == Runtime::PlatformKind::Editor;
}

} // namespace

void LogWriter::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<LogWriter, BaseBehaviour>("Vantor");
}

LogWriter::~LogWriter()
{
    // Null after `Dispose`, so the file is not closed twice.
    if (m_file)
        std::fclose(m_file);
}

std::string LogWriter::logDirectory()
{
    return Runtime::Application::Current().TemporaryCachePath() + "/VantorLogs/";
}

bool LogWriter::isEnviromentSupported() const
{
    const bool allowed = enabledInEditor || !RunsInEditor();
    // Both conditions must hold: in the editor, `enabledInEditor` alone is not enough when the
    // flag for the build kind is off.
    return allowed && (VantorInfo::isProductionBuild ? enabledOnProduction : enabledOnDevelopment);
}

std::string LogWriter::FileNameFor(Runtime::Clock::SystemTime start)
{
    // A tick is 100 nanoseconds, so one microsecond makes 10 ticks.
    const auto ticks = std::chrono::duration_cast<std::chrono::microseconds>(start.time_since_epoch()).count() * 10;
    // The local time, written with the sortable pattern's "Z" although it is no UTC time.
    auto name = Base::FormatDate(
        DateTimeTools::ToLocalTime({Base::DateTime::UnixEpochTicks + ticks, Base::DateTimeKind::Utc}), "u");
    // Windows does not allow colons in file names.
    std::replace(name.begin(), name.end(), ':', '-');
    return name + ".log";
}

void LogWriter::Awake()
{
    BehaviourSingleton<LogWriter>::Awake();
    if (!isEnviromentSupported())
        return;
    const auto directory = logDirectory();
    const auto name = FileNameFor(GetWorld().GetClock().Now());
    // Pruning runs before the new file exists and leaves room for it.
    if (std::filesystem::is_directory(directory))
        Prune();
    else
        Base::CreateDirectories(directory);
    m_path = directory + name;
    // Appending: a second run that starts within the same second adds to the file rather than overwriting it.
    m_file = std::fopen(m_path.c_str(), "a+b");
    if (!m_file)
        throw Base::FileError("Cannot open the log file " + m_path);
    m_subscription = Runtime::Log::ConnectEntryLogged([this](const Runtime::LogEntry& entry) { Write(entry); });
}

// A limit of 0 or less keeps every file. Failures are logged and do not stop the new log from
// opening.
void LogWriter::Prune() const
{
    if (maximumLogFiles <= 0)
        return;
    try
    {
        // The names are gathered first, so that nothing is removed while the directory is being
        // walked.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(logDirectory()))
            if (entry.path().extension() == ".log")
                names.push_back(entry.path().filename().string());
        // Names start with the date and time, so descending order puts the newest first. With a
        // limit of 5 and 7 files, indexes 4 to 6 are removed; the 4 kept and the new one make 5.
        std::sort(names.begin(), names.end(), std::greater<>());
        for (std::size_t index = static_cast<std::size_t>(maximumLogFiles) - 1; index < names.size(); ++index)
            std::filesystem::remove(logDirectory() + names[index]);
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Exception(error, "[LogWriter] Old log files could not be pruned: ");
    }
}

void LogWriter::Write(const Runtime::LogEntry& entry)
{
    if (!m_file)
        return;
    // The record is built whole and written with one call. An error "boom" with the trace "f"
    // gives "<Error> boom", a line with a tab and "f", and an empty line.
    std::string record = "<";
    record += KindName(entry.type);
    record += "> ";
    record += Indented(entry.text);
    record += '\n';
    // An error's trace closes with an empty line, even when it has none.
    if (entry.type == Runtime::LogType::Error || entry.type == Runtime::LogType::Exception)
    {
        record += '\t';
        record += Indented(entry.stackTrace);
        record += "\n\n";
    }
    std::fwrite(record.data(), 1, record.size(), m_file);
}

std::string LogWriter::GetCurrentLogContent()
{
    if (!m_file)
        return {};
    // Records may still sit in the stream's buffer, and the read below opens the file by its path,
    // so it would miss them without this flush.
    std::fflush(m_file);
    return Base::ReadFile(m_path);
}

void LogWriter::Dispose()
{
    BehaviourSingleton<LogWriter>::Dispose();
    // Dropped before closing, because the subscribed callback uses this object and its file.
    m_subscription = {};
    if (m_file)
        std::fclose(std::exchange(m_file, nullptr));
}

} // namespace Vantor

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Services
{

/// One text file sent with a crash report.
struct ErrorAttachmentLog
{
    std::string fileName;
    std::string text;

    static ErrorAttachmentLog AttachmentWithText(std::string text, std::string fileName)
    {
        return {std::move(fileName), std::move(text)};
    }
};

/// What the crash reporter knows of one crash when it asks for attachments.
struct ErrorReport
{
    std::string message;
};

/// Stand-in of the crash-report SDK's crash half: calls are recorded as calls of the SDK "crashes". A crash is
/// reported only when the game tells it one (`ReportCrash`); then the attachment builder is asked, when it is
/// switched on, and the report is recorded with the attachments' names and texts.
class Crashes
{
public:
    using AttachmentBuilder = std::function<std::vector<ErrorAttachmentLog>(const ErrorReport&)>;

    static void ReportUnhandledExceptions(bool enabled, bool enableAttachmentsCallback);
    /// The builder that a report asks for its attachments.
    static inline AttachmentBuilder GetErrorAttachments;

    /// Records the crash as the reporter would send it; nothing while unhandled exceptions are not reported.
    static void ReportCrash(const std::string& message);

    static bool IsReportingUnhandledExceptions() { return s_enabled; }

private:
    static inline bool s_enabled = false;
    static inline bool s_attachmentsCallback = false;
};

/// Stand-in of the crash-report SDK's core: the user id that reports carry, recorded as a call of the SDK "appcenter".
class AppCenter
{
public:
    static void SetUserId(const std::optional<std::string>& userId);
};

} // namespace Services

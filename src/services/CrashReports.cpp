/*
 * Turns a crash the game reports into one recorded call. `ReportUnhandledExceptions` sets two
 * process-wide switches that `ReportCrash` reads later, so a crash told before reporting is
 * enabled leaves no record.
 */
#include "services/CrashReports.h"

#include "services/OutsideCalls.h"

#include <boost/json/value.hpp>

namespace Services
{

void Crashes::ReportUnhandledExceptions(bool enabled, bool enableAttachmentsCallback)
{
    s_enabled = enabled;
    s_attachmentsCallback = enableAttachmentsCallback;
    RecordCall("crashes", "ReportUnhandledExceptions", {enabled, enableAttachmentsCallback});
}

void Crashes::ReportCrash(const std::string& message)
{
    if (!s_enabled)
        return;
    boost::json::object attachments;
    // Without a builder the attachments stay an empty object; of two with one file name the later
    // text remains.
    if (s_attachmentsCallback && GetErrorAttachments)
        for (auto& attachment : GetErrorAttachments(ErrorReport{message}))
            attachments[attachment.fileName] = attachment.text;
    RecordCall("crashes", "Crash", {message, boost::json::value(std::move(attachments))});
}

void AppCenter::SetUserId(const std::optional<std::string>& userId)
{
    RecordCall("appcenter", "SetUserId", {userId ? Base::Value(*userId) : Base::Value()});
}

} // namespace Services

/*
 * Reports three crashes under different settings, then compares the number of attachment requests
 * and the log of outside calls in the home folder. The callback is installed from the start, so
 * only the switches decide whether it is asked.
 */
#include "services/CrashReports.h"

#include "runtime/Application.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

TEST(CrashReports, ACrashAsksForAttachmentsOnlyWhileTheCallbackIsSwitchedOn)
{
    Testing::TemporaryFolder folder;
    folder.Write("package/app.json", "{}");
    Runtime::Application application({folder / "package", folder / "home"});
    int asked = 0;
    Services::Crashes::GetErrorAttachments = [&](const Services::ErrorReport& report) {
        ++asked;
        return std::vector<Services::ErrorAttachmentLog>{
            Services::ErrorAttachmentLog::AttachmentWithText("log of " + report.message, "device-log.txt")};
    };

    // Reported before anything is switched on, this crash neither asks for attachments nor appears
    // in the log.
    Services::Crashes::ReportCrash("before");
    // With the second switch off, the crash is logged with an empty set of attachments.
    Services::Crashes::ReportUnhandledExceptions(true, false);
    Services::Crashes::ReportCrash("plain");
    Services::Crashes::ReportUnhandledExceptions(true, true);
    Services::Crashes::ReportCrash("attached");
    Services::AppCenter::SetUserId(std::nullopt);

    EXPECT_EQ(asked, 1);
    // Calls are logged in the order they were made, one JSON object a line, and an absent user id
    // is written as null.
    EXPECT_EQ(folder.Read("home/outside-calls.jsonl"),
              R"({"sdk":"crashes","method":"ReportUnhandledExceptions","arguments":[true,false]})"
              "\n"
              R"({"sdk":"crashes","method":"Crash","arguments":["plain",{}]})"
              "\n"
              R"({"sdk":"crashes","method":"ReportUnhandledExceptions","arguments":[true,true]})"
              "\n"
              R"({"sdk":"crashes","method":"Crash","arguments":["attached",{"device-log.txt":"log of attached"}]})"
              "\n"
              R"({"sdk":"appcenter","method":"SetUserId","arguments":[null]})"
              "\n");
}

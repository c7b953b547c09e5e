#include "UpdaterFixture.h"

using namespace CorvaneEngine;
using Server = Testing::HttpTestServer;
using Testing::Updating;

namespace
{

constexpr const char* CHECK_END = "7 检查版本结束";
constexpr const char* FORMAT_ERROR = "2 消息格式错误，请稍后再试。";
constexpr const char* CHECK_ERROR = "2 版本检查错误";
constexpr const char* LIST_ERROR = "5 服务器资源列表下载失败";
constexpr const char* LIST_FORMAT_ERROR = "6 资源列表格式错误";

struct Checking : Updating
{
    void SetUp() override
    {
        Version::APPLICATION_REVISE = 4;
        updater->Init();
    }

    void ServeVersion(const std::string& reply) { server.Serve("/version", Server::Reply::Text(reply)); }
    void ServeList(const std::string& list) { server.Serve("/res/assets.txt", Server::Reply::Text(list)); }
};

} // namespace

TEST_F(Checking, TakesANewerListAsTheNeedListAndRecordsTheVersion)
{
    Environment::CHANNEL_ID = 7;
    WriteData("update.txt", "same.txt|aa|1|0\nchanged.txt|bb|2|0\n");
    WriteData("opt_update.txt", "anything");
    ServeVersion(" 5|3|" + server.Url("/res") + "\r\n");
    ServeList("same.txt|aa|1|0\nchanged.txt|cc|2|2\r\nnew/a.txt|dd| 3 |1\r\nnew/a.txt|ee|4|1\n");

    Check();

    EXPECT_EQ(results, std::vector<std::string>{CHECK_END});
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/version?version=4&&channel=7&&plat=android");
    EXPECT_EQ(requests[1].target, "/res/assets.txt");
    // Of every level, what the data folder does not hold in the listed form; a later line of a name wins.
    EXPECT_EQ(ReadData("need_update.txt"), "changed.txt|cc|2|2\nnew/a.txt|ee|4|1\n");
    EXPECT_FALSE(HasInData("opt_update.txt"));
    EXPECT_EQ(ReadData("version.txt"), "3.0.5.20180101.Alpha");
    EXPECT_EQ(ReadData("res_version.txt"), "5|" + server.Url("/res"));
    EXPECT_EQ(updater->local_res_version, 5);
    EXPECT_EQ(ReadData("update.txt"), "same.txt|aa|1|0\nchanged.txt|bb|2|0\n");
}

TEST_F(Checking, AnswersEachReplyWithOneResult)
{
    const struct
    {
        std::string reply;
        std::string result;
        bool changesRecord;
    } cases[] = {
        {"", FORMAT_ERROR, false},
        {"5|2", FORMAT_ERROR, false},
        {"x|2|http://127.0.0.1:1/res", FORMAT_ERROR, false},
        {"5|two|http://127.0.0.1:1/res", FORMAT_ERROR, false},
        {"9|9|http://127.0.0.1:1/res|http://apk", "4 http://apk", false},
        // Not newer: recorded without a list request, and further parts are ignored.
        {"4|6|ADDRESS|a|b|c", CHECK_END, true},
        {"3|6|ADDRESS", CHECK_END, true},
    };
    for (const auto& reply : cases)
    {
        std::string text = reply.reply;
        if (const auto at = text.find("ADDRESS"); at != std::string::npos)
            text.replace(at, 7, server.Url("/res"));
        Base::DeleteFile(InData("version.txt"));
        Base::DeleteFile(InData("res_version.txt"));
        Version::APPLICATION_MAJOR = 1;
        ServeVersion(text);

        Check();

        EXPECT_EQ(results, std::vector<std::string>{reply.result}) << reply.reply;
        EXPECT_EQ(HasInData("version.txt"), reply.changesRecord) << reply.reply;
        if (reply.changesRecord)
        {
            EXPECT_EQ(ReadData("version.txt"), "6.0.4.20180101.Alpha");
            EXPECT_EQ(ReadData("res_version.txt"), "4|" + server.Url("/res"));
        }
        else
            EXPECT_EQ(Version::APPLICATION_MAJOR, 1) << reply.reply;
    }
    for (const auto& request : server.Requests())
        EXPECT_TRUE(request.target.starts_with("/version?")) << request.target;
}

TEST_F(Checking, ReportsAFailedVersionOrListRequest)
{
    server.Serve("/version", Server::Reply::Text("down", 503));
    Check();
    EXPECT_EQ(results, std::vector<std::string>{CHECK_ERROR});
    EXPECT_EQ(log.Of(Runtime::LogType::Error).back(), "网络错误 HTTP/1.1 503 Status");

    WriteData("need_update.txt", "old.txt|aa|1|1\n");
    ServeVersion("5|2|" + server.Url("/res"));
    Check(); // no list is served: 404
    EXPECT_EQ(results, std::vector<std::string>{LIST_ERROR});
    EXPECT_EQ(ReadData("need_update.txt"), "old.txt|aa|1|1\n");
    EXPECT_FALSE(HasInData("version.txt"));
}

TEST_F(Checking, RefusesABadServerListAndLeavesTheNeedListDeleted)
{
    ServeVersion("5|2|" + server.Url("/res"));
    for (const std::string list :
         {"", "a.txt|aa|1", "a.txt|aa|1|0|x", "../a.txt|aa|1|0", "/etc/a|aa|1|0", "a\\..\\b|aa|1|0", "|aa|1|0",
          "a.txt|aa|big|0", "a.txt|aa|1|", "ok|aa|1|0\nbad", "ok|aa|1|0\nupdate.txt|aa|1|0", "./zipassets.txt|aa|1|1"})
    {
        WriteData("need_update.txt", "old.txt|aa|1|1\n");
        ServeList(list);

        Check();

        EXPECT_EQ(results, std::vector<std::string>{LIST_FORMAT_ERROR}) << list;
        EXPECT_FALSE(HasInData("need_update.txt")) << list;
        EXPECT_FALSE(HasInData("version.txt")) << list;
        EXPECT_EQ(updater->local_res_version, 4);
    }
}

TEST_F(Checking, ForgetsTheNeedEntriesOfAnEarlierCheck)
{
    ServeVersion("5|2|" + server.Url("/res"));
    ServeList("a.txt|aa|1|1\n");
    Check();
    ASSERT_EQ(results, std::vector<std::string>{CHECK_END});

    // The server moves on again; the second list no longer has a.txt.
    ServeVersion("6|2|" + server.Url("/res"));
    ServeList("b.txt|bb|1|1\n");
    Check();
    EXPECT_EQ(results, std::vector<std::string>{CHECK_END});
    EXPECT_EQ(ReadData("need_update.txt"), "b.txt|bb|1|1\n");
}

TEST_F(Checking, ReportsAFailedSaveAsAnError)
{
    ServeVersion("4|2|" + server.Url("/res"));
    Base::FileFaults::FailAfter(0);
    Check();
    Base::FileFaults::Clear();
    EXPECT_EQ(results, std::vector<std::string>{CHECK_ERROR});

    ServeVersion("5|2|" + server.Url("/res"));
    ServeList("a.txt|aa|1|1\n");
    for (long steps = 0;; ++steps)
    {
        Base::FileFaults::FailAfter(steps);
        Check();
        Base::FileFaults::Clear();
        if (results == std::vector<std::string>{CHECK_END})
            break;
        ASSERT_EQ(results.size(), 1u) << steps;
        EXPECT_NE(results[0], CHECK_END) << steps;
        // Not recorded, so the next check asks for the new version again.
        EXPECT_EQ(updater->local_res_version, 4) << steps;
        ASSERT_LT(steps, 100);
    }
    EXPECT_EQ(ReadData("need_update.txt"), "a.txt|aa|1|1\n");
    EXPECT_EQ(ReadData("res_version.txt"), "5|" + server.Url("/res"));
}

TEST_F(Checking, InitReadsTheAddressOnlyFromARecordThatHasOne)
{
    const struct
    {
        std::optional<std::string> record;
        std::string address;
    } cases[] = {
        {std::nullopt, ""}, {"3|http://host/res\n", "http://host/res"}, {"3|", ""},
        {"3", ""},          {"3|http://a|extra", "http://a"},
    };
    for (const auto& record : cases)
    {
        Updater::Destroy();
        Base::DeleteFile(InData("res_version.txt"));
        Version::APPLICATION_MAJOR = 2;
        Version::APPLICATION_MINOR = 1;
        Version::APPLICATION_REVISE = 9;
        if (record.record)
            WriteData("res_version.txt", *record.record);
        updater = Updater::Instance();
        updater->Init();
        EXPECT_EQ(updater->ServerResUrl(), record.address) << record.record.value_or("none");
        EXPECT_EQ(updater->local_res_version, 9);
        EXPECT_EQ(updater->local_app_version, 2);
        EXPECT_EQ(updater->downloaded_lvl, 1);
        EXPECT_EQ(updater->local_version_path, InData("res_version.txt"));
    }
}

TEST_F(Checking, KeepsAStoredEntryListedWhileItsLevelIsNotRecorded)
{
    // Level 2 is stored but not recorded, as a run killed after its last file leaves it; the next run records it
    // from the need list.
    Version::APPLICATION_MINOR = 1;
    updater->Init();
    WriteData("update.txt", "low.txt|aa|1|1\nhigh.txt|bb|1|2\n");
    ServeVersion("5|3|" + server.Url("/res"));
    ServeList("low.txt|aa|1|1\nhigh.txt|bb|1|2\nnew.txt|cc|1|2\n");

    Check();

    EXPECT_EQ(results, std::vector<std::string>{CHECK_END});
    EXPECT_EQ(ReadData("need_update.txt"), "high.txt|bb|1|2\nnew.txt|cc|1|2\n");
    EXPECT_EQ(updater->GetNeedDownloadInfo(2), "1|1") << "the stored entry is not fetched again";
}

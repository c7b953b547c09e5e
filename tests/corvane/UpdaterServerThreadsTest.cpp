// The hot update against version and resource servers that go quiet or never stop sending.

#include "UpdaterFixture.h"
#include "runtime/io/WebSettings.h"

using namespace CorvaneEngine;
using Server = Testing::HttpTestServer;
using Testing::Updating;

namespace
{

struct HostileServers : Updating
{
    void SetUp() override
    {
        Runtime::WebSettings::SetStallTimeout(std::chrono::milliseconds(300));
        Runtime::WebSettings::SetMaximumBodySize(4096);
        Version::APPLICATION_REVISE = 4;
        updater->Init();
    }

    bool LoggedNetworkError()
    {
        const auto errors = log.Of(Runtime::LogType::Error);
        return std::any_of(errors.begin(), errors.end(),
                           [](const auto& text) { return text.starts_with("网络错误 "); });
    }
};

} // namespace

TEST_F(HostileServers, AVersionOrListServerThatGoesQuietOrNeverEndsFailsTheCheck)
{
    const std::string reply = "5|2|" + server.Url("/res");
    struct Case
    {
        const char* why;
        Server::Reply version;
        std::optional<Server::Reply> list;
        const char* result;
    };
    const Case cases[] = {
        {"a version server that never answers", Server::Reply::Silent(), std::nullopt, "2 版本检查错误"},
        {"a version reply that stops after its head", Server::Reply::Stalled(reply), std::nullopt, "2 版本检查错误"},
        {"a version reply without end", Server::Reply::Endless(), std::nullopt, "2 版本检查错误"},
        {"a list server that never answers", Server::Reply::Text(reply), Server::Reply::Silent(),
         "5 服务器资源列表下载失败"},
        {"a list without end", Server::Reply::Text(reply), Server::Reply::Endless(), "5 服务器资源列表下载失败"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        log.lines.clear();
        server.Serve("/version", c.version);
        if (c.list)
            server.Serve("/res/assets.txt", *c.list);
        Check();
        EXPECT_EQ(results, std::vector<std::string>{c.result});
        EXPECT_TRUE(LoggedNetworkError());
        EXPECT_FALSE(HasInData("need_update.txt"));
    }
}

TEST_F(HostileServers, AFileThatPassesItsListedSizeOrGoesQuietEndsTheRunWithAnError)
{
    const std::string body = "fifteen bytes!!";
    const std::string line = "f.txt|" + Base::Md5Hex(body) + "|15|1\n";
    WriteData("res_version.txt", "4|" + server.Url("/res"));
    updater->Init();
    struct Case
    {
        const char* why;
        Server::Reply file;
    };
    Server::Reply longer = Server::Reply::Text(body + "!");
    const Case cases[] = {
        {"a body without end", Server::Reply::Endless()},
        {"a body longer than listed", longer},
        {"a file that stops after its head", Server::Reply::Stalled(body)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        log.lines.clear();
        server.Serve("/res/f.txt", c.file);
        WriteData("need_update.txt", line);
        Download(1);
        EXPECT_EQ(events, (std::vector<std::string>{"START 0/15", "ERROR 0/15"}));
        EXPECT_TRUE(LoggedNetworkError());
        EXPECT_FALSE(HasInData("f.txt"));
        EXPECT_EQ(ReadData("update.txt"), "<none>");
    }

    // The same file, as listed, still comes.
    server.Serve("/res/f.txt", Server::Reply::Text(body));
    Download(1);
    EXPECT_EQ(events, (std::vector<std::string>{"START 0/15", "PROGRESS 15/15", "END 15/15"}));
    EXPECT_EQ(ReadData("f.txt"), body);
}

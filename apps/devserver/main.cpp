// zentha-devserver: the servers that the sample talks to, on loopback only: the version server and the resource
// server over HTTP on one port, the WebSocket game server on another, and an SNTP time server on a UDP port.

#include "base/Errors.h"
#include "base/Files.h"
#include "base/Json.h"
#include "devkit/HttpLoopbackServer.h"
#include "devkit/PlayFabBackEnd.h"
#include "devkit/ResourceServer.h"
#include "devkit/SntpServer.h"
#include "devkit/VersionServer.h"
#include "devkit/WebSocketGameServer.h"

#include <CLI/CLI.hpp>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <pthread.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{

constexpr const char* routes = R"(Routes, on http://127.0.0.1:PORT:
  /version?...        the version server: "RESOURCE_VERSION|MAJOR|http://127.0.0.1:PORT/res"
  /res/NAME           the resource server: the file NAME of the --resources folder (assets.txt and what it lists);
                      without --resources it answers 404
  /Client/CALL        the game's cloud back end, in memory, for the title --title-id (POST only)
And on ws://127.0.0.1:GAME_PORT/ the game server, which answers the sample's greeting and echoes anything else,
and on udp://127.0.0.1:SNTP_PORT an SNTP server that tells the wall-clock time.

The server runs until SIGINT or SIGTERM, and then ends with status 0, writing first the --report file, when asked
for: JSON with the accounts that logged in (their ids and the sizes of their data, the save under "save_data"),
the calls of the back end in order, the resource files served in order, and the game server's connections and
the messages it received.)";

int Refuse(const std::string& why, int status)
{
    std::fprintf(stderr, "zentha-devserver: %s\n", why.c_str());
    return status;
}

boost::json::object Sizes(const std::map<std::string, std::string>& data)
{
    boost::json::object sizes;
    for (const auto& [key, value] : data)
        sizes[key] = value.size();
    return sizes;
}

boost::json::array Texts(const std::vector<std::string>& texts)
{
    return boost::json::array(texts.begin(), texts.end());
}

// What the servers saw, for whoever checks a run against them.
std::string Report(const Devkit::PlayFabBackEnd& cloud, const Devkit::ResourceServer& files,
                   const Devkit::WebSocketGameServer& game)
{
    // The accounts by the identities they logged in with; an account that several logins reached comes once.
    std::vector<std::string> ids;
    const auto loggedIn = [&](const char* call, const char* member,
                              std::optional<std::string> (Devkit::PlayFabBackEnd::*find)(const std::string&) const) {
        for (const auto& body : cloud.Bodies(call))
        {
            const auto login = Base::ParseJson(body);
            const auto* identity = login.is_object() ? login.get_object().if_contains(member) : nullptr;
            if (!identity || !identity->is_string())
                continue;
            if (const auto id = (cloud.*find)(std::string(identity->get_string()));
                id && std::find(ids.begin(), ids.end(), *id) == ids.end())
                ids.push_back(*id);
        }
    };
    loggedIn("LoginWithCustomID", "CustomId", &Devkit::PlayFabBackEnd::AccountOfCustomId);
    loggedIn("LoginWithGameCenter", "PlayerId", &Devkit::PlayFabBackEnd::AccountOfGameCenterId);
    boost::json::array accounts;
    for (const auto& id : ids)
    {
        const auto account = cloud.FindAccount(id);
        if (!account)
            continue;
        accounts.push_back({{"playFabId", account->playFabId},
                            {"data", Sizes(account->data)},
                            {"readOnlyData", Sizes(account->readOnlyData)}});
    }
    boost::json::array received;
    for (const auto& message : game.Received())
        received.push_back(boost::json::value(message.payload));
    const boost::json::object report{
        {"accountCount", cloud.AccountCount()},
        {"accounts", std::move(accounts)},
        {"calls", Texts(cloud.Calls())},
        {"served", Texts(files.Served())},
        {"gameServer", {{"connections", game.Connections()}, {"received", std::move(received)}}},
    };
    return Base::WriteJson(report, Base::JsonStyle::Indented()) + "\n";
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<std::string> resources;
    std::uint16_t port = 0;
    int resourceVersion = 1;
    int major = 1;
    std::optional<std::string> packageUrl;
    std::optional<std::string> portFile;
    std::optional<std::string> reportFile;
    std::uint16_t gamePort = 0;
    std::uint16_t sntpPort = 0;
    std::string titleId = "ZENTHA";

    CLI::App app("Serves the version check and the resources of a hot update on loopback.", "zentha-devserver");
    app.footer(routes);
    app.add_option("--resources", resources,
                   "a resource server's folder, as zentha-pack --server writes it; without it /res/ answers 404 "
                   "and the other servers run as they do with it")
        ->check(CLI::ExistingDirectory);
    app.add_option("--port", port, "the port to listen on; 0, the default, takes a free one");
    app.add_option("--resource-version", resourceVersion, "the resource version published (default 1)");
    app.add_option("--major", major, "the application version number published (default 1)");
    app.add_option("--package-url", packageUrl, "publish a new package at this address instead of resources");
    app.add_option("--game-port", gamePort, "the game server's port; 0, the default, takes a free one");
    app.add_option("--sntp-port", sntpPort, "the SNTP server's UDP port; 0, the default, takes a free one");
    app.add_option("--title-id", titleId, "the title that the cloud back end serves (default ZENTHA)");
    app.add_option("--port-file", portFile,
                   "once all listen, write the HTTP port, the game server's port and the SNTP port to this file, a "
                   "line each");
    app.add_option("--report", reportFile, "on stopping, write what the servers saw to this file, as JSON");
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& error)
    {
        return app.exit(error) == 0 ? 0 : 2;
    }
    // The signals are taken by this thread alone: blocked before the server's threads start, they inherit that.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    try
    {
        // Made before the server, so that it outlives every connection.
        Devkit::PlayFabBackEnd cloud(titleId);
        Devkit::HttpLoopbackServer server(port);
        Devkit::VersionServer versions({resourceVersion, major, server.Url("/res"), packageUrl});
        Devkit::ResourceServer files(resources ? std::filesystem::absolute(*resources).string() : std::string());
        server.Route("/version", [&](std::string_view rest) { return versions.Respond(rest); });
        server.Route("/res/", [&](std::string_view rest) {
            if (!resources)
                return Devkit::HttpLoopbackServer::Response{404, "zentha-devserver was started without --resources\n"};
            return files.Respond(rest);
        });
        cloud.Serve(server);
        Devkit::WebSocketGameServer::Options gameOptions;
        gameOptions.port = gamePort;
        gameOptions.replies = {{"hello from the sample", {"welcome to the sample's game server"}}};
        Devkit::WebSocketGameServer game(std::move(gameOptions));
        Devkit::SntpServer sntp(sntpPort);
        if (portFile)
            Base::WriteFileAtomically(*portFile, std::to_string(server.Port()) + "\n" + std::to_string(game.Port()) +
                                                     "\n" + std::to_string(sntp.Port()) + "\n");
        std::printf("zentha-devserver: version server at %s, resources at %s, cloud back end at %s, game server at "
                    "%s, SNTP at udp://127.0.0.1:%u\n",
                    server.Url("/version").c_str(), resources ? server.Url("/res").c_str() : "none (no --resources)",
                    server.Url("/Client").c_str(), game.Url().c_str(), static_cast<unsigned>(sntp.Port()));
        std::fflush(stdout);

        int signal = 0;
        sigwait(&stop, &signal);
        std::printf("zentha-devserver: stopping on signal %d\n", signal);
        if (reportFile)
            Base::WriteFileAtomically(*reportFile, Report(cloud, files, game));
    }
    catch (const std::exception& error)
    {
        return Refuse(error.what(), 1);
    }
    return 0;
}

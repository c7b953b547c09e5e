// zentha-devserver as a reader starts it: without a resource folder the game server, the cloud back end, the version
// server and SNTP still serve, and only the resource server's route says what it lacks.

#include "support/Paths.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// POSIX has a program declare it; glibc declares it too, but only for GNU builds.
extern char** environ; // NOLINT(readability-redundant-declaration)

namespace
{

// One plain HTTP/1.0 exchange with a loopback port; answers the whole reply.
std::string Get(int port, const std::string& target)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
    {
        const std::string request = "GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        if (::write(socket, request.data(), request.size()) == static_cast<ssize_t>(request.size()))
        {
            char buffer[4096];
            for (ssize_t got; (got = ::read(socket, buffer, sizeof buffer)) > 0;)
                reply.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(socket);
    return reply;
}

} // namespace

TEST(DevServer, StartsEveryServerButTheResourceServerWithoutAResourceFolder)
{
    Testing::TemporaryFolder folder;
    const std::string program = Testing::ProgramPath("zentha-devserver");
    const std::string ports = folder / "ports.txt";
    std::vector<std::string> arguments = {program, "--port-file", ports};
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Its first line comes once every server listens, and the port file is written before it.
    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    std::string banner;
    for (char c = 0; ::read(output[0], &c, 1) == 1 && c != '\n';)
        banner += c;

    EXPECT_NE(banner.find("resources at none (no --resources)"), std::string::npos) << banner;
    EXPECT_NE(banner.find("game server at ws://127.0.0.1:"), std::string::npos) << banner;
    std::istringstream lines(folder.Read("ports.txt"));
    int http = 0;
    int game = 0;
    int sntp = 0;
    lines >> http >> game >> sntp;
    EXPECT_GT(game, 0);
    EXPECT_GT(sntp, 0);
    EXPECT_NE(Get(http, "/version?v=1").find(" 200 "), std::string::npos);
    const auto missing = Get(http, "/res/assets.txt");
    EXPECT_NE(missing.find(" 404 "), std::string::npos) << missing;
    EXPECT_NE(missing.find("without --resources"), std::string::npos) << missing;

    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(output[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

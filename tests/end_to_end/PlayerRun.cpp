/*
 * Runs the built programs as real child processes for the end-to-end tests, in two ways. The
 * blocking runs join quoted words into one shell command, send both streams to files in a
 * temporary folder and read them back once the command has ended. PlayerProcess goes without the
 * shell and spawns the program directly, so its pid is the player's own and a signal reaches it. A
 * player that was not waited for is killed and reaped by the destructor.
 */
#include "PlayerRun.h"

#include "support/Paths.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

// POSIX has a program declare it; glibc declares it too, but only for GNU builds.
extern char** environ; // NOLINT(readability-redundant-declaration)

namespace Testing
{

std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    // A single quote cannot stand between single quotes, so it closes the string, adds an escaped
    // quote and opens the string again: it's becomes 'it'\''s'.
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

namespace
{

std::string Slurp(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return std::move(content).str();
}
} // namespace

PlayerRun RunPlayer(const std::vector<std::string>& arguments, const std::string& program)
{
    return RunPlayerIn({}, {}, arguments, program);
}

PlayerRun RunPlayerIn(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& environment,
                      const std::vector<std::string>& arguments, const std::string& program)
{
    TemporaryFolder capture;
    std::string command;
    if (!folder.empty())
        command += "cd " + Quote(folder) + " && ";
    if (!environment.empty())
    {
        command += "env";
        for (const auto& [name, value] : environment)
            command += " " + Quote(name + "=" + value);
        command += " ";
    }
    command += Quote(ProgramPath(program));
    for (const auto& argument : arguments)
        command += " " + Quote(argument);
    command += " >" + Quote(capture / "out") + " 2>" + Quote(capture / "err");
    const int raw = std::system(command.c_str());
    if (raw == -1 || !WIFEXITED(raw))
        throw std::runtime_error("The player did not end by itself: " + command);
    return {WEXITSTATUS(raw), Slurp(capture / "out"), Slurp(capture / "err")};
}

PlayerProcess::PlayerProcess(const std::vector<std::string>& arguments, const std::string& output,
                             const std::string& program)
{
    const std::string path = ProgramPath(program);
    // The pointers lead into `path` and `arguments`, which outlive the spawn call.
    std::vector<char*> argv = {const_cast<char*>(path.c_str())};
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in order: 1 must be the output file before 2 becomes its copy. Both then
    // share one file offset, so neither stream writes over the other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int failed = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A constructor that throws leaves no object to destroy, so the destructor cannot signal a pid
    // that was never filled in.
    if (failed)
        throw std::runtime_error("Cannot start " + path);
}

PlayerProcess::~PlayerProcess()
{
    if (!m_waited)
    {
        ::kill(m_pid, SIGKILL);
        Wait();
    }
}

int PlayerProcess::Wait()
{
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    // Once reaped, the pid may belong to another process, so the destructor must not signal it.
    m_waited = true;
    return status;
}

int PackSample(const std::string& package)
{
    const std::string command = Quote(ProgramPath("zentha-pack")) + " " + Quote(SourcePath("sample/content")) + " " +
                                Quote(package) + " --zip --password-file " +
                                Quote(SourcePath("sample/bundle-password.txt"));
    return std::system(command.c_str());
}

} // namespace Testing

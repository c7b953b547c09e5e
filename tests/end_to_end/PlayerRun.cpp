#include "PlayerRun.h"

#include "support/Paths.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Testing
{

namespace
{
std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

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
    TemporaryFolder capture;
    std::string command = Quote(ProgramPath(program));
    for (const auto& argument : arguments)
        command += " " + Quote(argument);
    command += " >" + Quote(capture / "out") + " 2>" + Quote(capture / "err");
    const int raw = std::system(command.c_str());
    if (raw == -1 || !WIFEXITED(raw))
        throw std::runtime_error("The player did not end by itself: " + command);
    return {WEXITSTATUS(raw), Slurp(capture / "out"), Slurp(capture / "err")};
}

} // namespace Testing

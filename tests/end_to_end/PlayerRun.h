#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace Testing
{

struct PlayerRun
{
    int status = -1;
    std::string output; // standard output
    std::string errors; // standard error
};

/// `text` quoted for the shell.
std::string Quote(const std::string& text);
/// How often `part` stands in `text`.
int Count(const std::string& text, const std::string& part);

/// Runs a built player with these arguments and waits for it: `zentha`, or `zentha-sample` for the sample's content,
/// whose scene holds the sample's own components.
PlayerRun RunPlayer(const std::vector<std::string>& arguments, const std::string& program = "zentha");

/// The same, started in the working directory `folder` with these variables added to its environment.
PlayerRun RunPlayerIn(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& environment,
                      const std::vector<std::string>& arguments, const std::string& program = "zentha");

/// Packs the sample's content, as it stands in the checkout, into the zip `package`; answers the status of the packer.
int PackSample(const std::string& package);

/// A built player started as a child process, its standard output and error both going to one file, which a test
/// may kill. One that is neither waited for nor ended by itself is killed when this goes.
class PlayerProcess
{
public:
    PlayerProcess(const std::vector<std::string>& arguments, const std::string& output,
                  const std::string& program = "zentha-sample");
    ~PlayerProcess();
    PlayerProcess(const PlayerProcess&) = delete;
    PlayerProcess& operator=(const PlayerProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    /// Waits for the player to end and answers the raw status of waitpid.
    int Wait();

private:
    pid_t m_pid = 0;
    bool m_waited = false;
};

} // namespace Testing

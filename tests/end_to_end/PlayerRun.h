#pragma once

#include <string>
#include <vector>

namespace Testing
{

struct PlayerRun
{
    int status = -1;
    std::string output; // standard output
    std::string errors; // standard error
};

/// Runs the built player with these arguments and waits for it.
PlayerRun RunPlayer(const std::vector<std::string>& arguments);
/// The same with the sample's player, which knows the sample's own components.
PlayerRun RunSamplePlayer(const std::vector<std::string>& arguments);

} // namespace Testing

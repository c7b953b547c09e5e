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

/// Runs a built player with these arguments and waits for it: `zentha`, or `zentha-sample` for the sample's content,
/// whose scene holds the sample's own components.
PlayerRun RunPlayer(const std::vector<std::string>& arguments, const std::string& program = "zentha");

} // namespace Testing

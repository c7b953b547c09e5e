#pragma once

#include <functional>
#include <string>

namespace Player
{

/// The player's whole run: reads the command line, opens the package, registers every module's types and then the
/// game's own (`registerGameTypes`, for a game that brings C++ components of its own), loads the first scene and runs
/// frames until the frame count, a quit from the game or a signal, always through the orderly shutdown. Answers the
/// process status: 0, or 2 for a bad command line or package, which `program` names in its one line on standard error.
int Run(int argc, char** argv, const std::string& program, const std::function<void()>& registerGameTypes = {});

} // namespace Player

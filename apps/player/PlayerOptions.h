#pragma once

#include "runtime/Application.h"

#include <optional>
#include <string>

namespace Player
{

/// What the command line and the package's "app.json" say about the run.
struct PlayerOptions
{
    Runtime::ApplicationSettings application;
    std::string scene = "MAIN";
    std::optional<long long> frames;
    /// Seconds a frame; none runs in real time at 60 frames a second.
    std::optional<double> step;
    std::string inputFile;
};

/// Reads "app.json" of the package into `options`: {"name", "identifier", "version", "scene", "device": {...}}, every
/// member optional. Raises `FormatError` naming the member.
void ReadAppDescription(const std::string& text, PlayerOptions& options);

} // namespace Player

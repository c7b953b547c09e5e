#pragma once

#include "runtime/Application.h"

#include <filesystem>
#include <memory>

namespace Bench
{

/// A game that has booted into its scripts, whose frame hooks do nothing: the one application of the bench program,
/// which every benchmark that needs an application shares.
struct BootedGame
{
    BootedGame();
    ~BootedGame();

    static bool Started();
    void Frame() { application->RunFrame(1.0 / 60); }

    std::filesystem::path folder;
    std::unique_ptr<Runtime::Application> application;
};

BootedGame& Game();

} // namespace Bench

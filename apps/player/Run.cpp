/*
 * Turns the command line into options, boots one application from the package and drives it frame
 * by frame until something ends the run. A setup that fails with one of the errors caught here
 * leaves early through `Refuse`, before any frame has run. A run that leaves the frame loop ends
 * the application, destroys it, writes the log's held repeats and then the closing notes, in that
 * order. Signals only raise a flag, which the loop reads between frames, so a frame is not cut
 * short by them.
 */
#include "Run.h"

#include "PlayerOptions.h"
#include "base/Errors.h"
#include "base/Files.h"
#include "bindings/Modules.h"
#include "game/core/GameController.h"
#include "game/lua/GameLuaManager.h"
#include "runtime/Application.h"
#include "runtime/assets/Package.h"
#include "runtime/io/InputScript.h"
#include "runtime/io/Log.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <new>
#include <optional>
#include <thread>

namespace
{

// An atomic because the handler can interrupt the loop at any point; the handler does nothing but
// set it.
std::atomic<bool> signalled{false};

extern "C" void OnSignal(int)
{
    signalled = true;
}

// A bad command line or package: one line, status 2.
int Refuse(const std::string& program, const std::string& why)
{
    std::fprintf(stderr, "%s: %s\n", program.c_str(), why.c_str());
    return 2;
}

// What a newcomer would otherwise have to guess: why the scripts never ran, and errors that the log kept quiet.
void WriteClosingNotes(std::optional<long long> framesRanOut)
{
    using Stage = Game::GameController::StartStage;
    // Both conditions are needed: `Run` passes a count only if the frame limit itself ended the
    // run, so a quit or a signal during the preparation gives no warning.
    if (framesRanOut && Game::GameController::Stage() == Stage::Preparing)
        Runtime::Log::Warning("The run ended after its " + std::to_string(*framesRanOut) +
                              " frames (--frames) before the scripts started: the first start's extraction or "
                              "version check was still running, or had failed with the errors above. Give --frames a "
                              "generous limit and end the game with Runtime.Application.Quit()");
    if (const auto unshown = Game::GameLuaManager::UnshownErrors())
        Runtime::Log::Warning(std::to_string(unshown) +
                              (unshown == 1 ? " error of the scripts was" : " errors of the scripts were") +
                              " caught and not written to this log: add \"OpenGM\": true to "
                              "GameSetting in the scene to see each with its traceback");
}

} // namespace

namespace Player
{

int Run(int argc, char** argv, const std::string& program, const std::function<void()>& registerGameTypes)
{
    PlayerOptions options;
    std::string platform = "android";
    CLI::App cli("The headless Zentha player", program);
    cli.add_option("--package", options.application.packagePath, "The package: a folder or a zip file")->required();
    cli.add_option("--home", options.application.homePath, "The player's home folder")->required();
    cli.add_option("--platform", platform, "android, ios, windows or editor")
        ->check(CLI::IsMember({"android", "ios", "windows", "editor"}));
    // Without the option `frames` stays empty and the run has no limit. The check refuses 0 and
    // negative counts, so a given limit allows at least one frame.
    cli.add_option("--frames", options.frames, "Ends the run after this many frames")->check(CLI::PositiveNumber);
    cli.add_option("--step", options.step, "Seconds a frame moves the clocks; nothing sleeps")
        ->check(CLI::PositiveNumber);
    cli.add_option("--input", options.inputFile, "The input file: one JSON object a line");
    try
    {
        cli.parse(argc, argv);
    }
    catch (const CLI::CallForHelp&)
    {
        // `CallForHelp` derives from `ParseError`, so its handler has to stand first; otherwise
        // asking for help would be refused with status 2.
        std::printf("%s", cli.help().c_str());
        return 0;
    }
    catch (const CLI::ParseError& error)
    {
        return Refuse(program, error.what());
    }

    // Held until the process ends: two players on one home would extract, update and save over each other.
    std::unique_ptr<Base::FolderLock> homeLock;
    // Declared after the lock, so that on an early return the application is destroyed before the
    // home is given up to another player.
    std::unique_ptr<Runtime::Application> application;
    Runtime::InputScript input;
    try
    {
        // Taken before the package is opened or the application exists; a null lock means that the
        // home is already in use.
        homeLock = Base::FolderLock::TryTake(options.application.homePath);
        if (!homeLock)
            return Refuse(program, "Another player runs on the home " + options.application.homePath);
        options.application.platform = Runtime::ParsePlatformKind(platform);
        const auto package =
            Runtime::Package::Open(options.application.packagePath, options.application.packageFileLimit);
        // Has to run before the application is built from `options.application` and the scene is
        // loaded, as the description may set both.
        if (package->Exists("app.json"))
            ReadAppDescription(package->Read("app.json"), options);
        if (!options.inputFile.empty())
            input = Runtime::InputScript::Parse(Base::ReadFile(options.inputFile), options.inputFile);
        // Types are registered before `LoadScene`, because a scene file names its components by
        // class. An empty `registerGameTypes` is skipped, since calling an empty `std::function`
        // throws.
        Bindings::RegisterModules();
        if (registerGameTypes)
            registerGameTypes();
        application = std::make_unique<Runtime::Application>(options.application);
        application->LoadScene(options.scene);
    }
    catch (const Base::Error& error)
    {
        return Refuse(program, error.what());
    }
    catch (const std::bad_alloc&)
    {
        // A package file within its limit may still not fit under the process's memory limit.
        return Refuse(program, "The package does not fit in the memory that the player may take");
    }

    // Installed only now because nothing reads the flag during the setup; until here an interrupt
    // keeps its earlier effect.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    using Steady = std::chrono::steady_clock;
    // The cast drops the fraction of a tick: on a clock of nanoseconds a frame is 16,666,666
    // ticks.
    constexpr auto realFrame = std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(1.0 / 60));
    auto last = Steady::now();
    bool framesRanOut = true;
    // Counts from 1, so `--frames 3` runs frames 1, 2 and 3. Only this condition turning false
    // leaves `framesRanOut` true.
    for (long long frame = 1; !options.frames || frame <= *options.frames; ++frame)
    {
        if (signalled || application->QuitRequested())
        {
            framesRanOut = false;
            break;
        }
        double seconds = 0;
        if (options.step)
        {
            // A fixed step makes the run independent of the machine's speed: `--step 0.5 --frames
            // 10` passes 5 seconds to the game however long the frames take.
            seconds = *options.step;
        }
        else
        {
            // Waits for one frame's length after the previous wake-up, so the time spent in
            // `RunFrame` is part of it. After a frame of 50 ms this returns at once, and the next
            // frame receives about 0.05 seconds; the lost time is not made up with shorter frames.
            std::this_thread::sleep_until(last + realFrame);
            const auto now = Steady::now();
            seconds = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        application->RunFrame(seconds, &input);
    }
    // A quit in the last frame counts as the game's own end.
    framesRanOut = framesRanOut && !signalled && !application->QuitRequested();
    application->End();
    application.reset();
    Runtime::Log::WriteRepeats();
    WriteClosingNotes(framesRanOut ? options.frames : std::nullopt);
    return 0;
}

} // namespace Player

// The soak: a booted game runs 100,000 frames, stepped and sleeping nowhere, while its script loads and unloads a
// bundle, schedules timers and trades messages with the loopback game server, restarts itself 100 times and goes
// through 100 framework resets: every other one loads a level that the shell outlives, the others load the shell's own
// scene, which replaces the shell by a fresh one. The resident memory after the first tenth of the frames is the floor
// of the memory at the end; the threads and open descriptors at the start are the floor of those at the end, and of
// those left once the game is gone. A limit broken is the table's to say: the status is non-zero only when the game did
// not do its work.

#include "Figures.h"
#include "base/Files.h"
#include "base/Zip.h"
#include "bindings/Modules.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Environment.h"
#include "corvane/core/Facade.h"
#include "corvane/core/Managers.h"
#include "corvane/core/Resource.h"
#include "devkit/WebSocketGameServer.h"
#include "game/lua/GameLuaManager.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "runtime/scene/SceneLoading.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"
#include "script/State.h"
#include "vantor/core/VantorResetter.h"

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

using CorvaneEngine::Constant;
using CorvaneEngine::Environment;

constexpr long frames = 100000;
constexpr long cycle = frames / 100; // one restart and one reset in each
constexpr double step = 1.0 / 60;

// Each frame sends a message and counts the echoes; every tenth frame schedules a timer that fires once, every
// twentieth loads the bundle, reads its asset and unloads it. A restart that C++ asks for through the environment is
// made from here, and acknowledged once the scripts start again.
constexpr const char* script = R"(
CE = {Director = {}, TimerHandler = {}, MsgHandler = {}}
replies, timers, bundles = 0, 0, 0
local env = CorvaneEngine.Environment
local function facade() return CorvaneEngine.Facade.SharedInstance() end

function CE.Director.OnStartup()
    if env.GetGlobalEnv("soak") == "restarting" then env.SetGlobalEnv("soak", "restarted") end
    facade().NetworkManager:Connect(env.GetGlobalEnv("GameServerUrl"), 0)
end
function CE.Director.OnShutdown() end
function CE.TimerHandler.OnSchedule() timers = timers + 1 end
function CE.MsgHandler.OnSocket(id, fd, data)
    if id == "4" then replies = replies + 1 end
end
function CE.Director.OnUpdate()
    local f = facade()
    local frame = f.TimerManager.FrameCount
    local network = f.NetworkManager
    if network:IsConnected() then network:WriteMessages('{"cmd":"move","x":12,"y":34}') end
    if frame % 10 == 0 then f.TimerManager:Schedule(0, 1) end
    if frame % 20 == 0 then
        local loaded, failure = pcall(function()
            local bundle = f.ResourceManager:LoadBundleFromFile("soak")
            if bundle:LoadAsset("readme.txt") ~= nil then bundles = bundles + 1 end
            bundle:Unload(true)
        end)
        if not loaded then env.SetGlobalEnv("soakfailure", tostring(failure)) end
    end
    if env.GetGlobalEnv("soak") == "restart" then
        env.SetGlobalEnv("soak", "restarting")
        f:Restartup()
    end
end
function CE.Director.OnLateUpdate() end
)";

void Write(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::vector<std::string> Descriptors()
{
    std::vector<std::string> targets;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd"))
    {
        std::error_code error;
        targets.push_back(entry.path().filename().string() + " " + fs::read_symlink(entry.path(), error).string());
    }
    return targets;
}

std::size_t Entries(const char* folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

struct Sample
{
    double residentMiB = 0;
    std::size_t threads = 0;
    std::size_t descriptors = 0;
};

Sample Measure()
{
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return {static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0),
            Entries("/proc/self/task"), Entries("/proc/self/fd")};
}

std::shared_ptr<CorvaneEngine::Facade> CurrentFacade()
{
    try
    {
        return CorvaneEngine::Facade::SharedInstance();
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

bool Started()
{
    const auto facade = CurrentFacade();
    return facade && facade->IsCommandExists(Constant::LUA_FUNCTION_UPDATE) && facade->NetworkManager() &&
           facade->NetworkManager()->IsConnected();
}

// What the scripts counted since they last started.
struct Counts
{
    long replies = 0;
    long timers = 0;
    long bundles = 0;

    void Collect()
    {
        const auto facade = CurrentFacade();
        if (!facade || !facade->LuaManager())
            return;
        auto& lua = std::static_pointer_cast<Game::GameLuaManager>(facade->LuaManager())->State();
        replies += lua.Run<int>("local n = replies; replies = 0; return n", "soak");
        timers += lua.Run<int>("local n = timers; timers = 0; return n", "soak");
        bundles += lua.Run<int>("local n = bundles; bundles = 0; return n", "soak");
    }
};

} // namespace

int main(int argc, char** argv)
{
    const std::string figuresFile = Bench::TakeFiguresFlag(argc, argv);
    Runtime::Log::SetEcho(std::getenv("SOAK_ECHO") != nullptr);
    std::string pattern = (fs::temp_directory_path() / "zentha-soak-XXXXXX").string();
    const fs::path folder = mkdtemp(pattern.data());
    const fs::path package = folder / "package";
    const auto clock = std::chrono::steady_clock::now();

    // The game server runs in a child process, so that what it records and its threads are not counted as ours.
    int portPipe[2];
    int stopPipe[2];
    if (::pipe(portPipe) != 0 || ::pipe(stopPipe) != 0)
        return 1;
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(portPipe[0]);
        ::close(stopPipe[1]);
        {
            Devkit::WebSocketGameServer server({});
            const std::uint16_t port = server.Port();
            if (::write(portPipe[1], &port, sizeof port) != sizeof port)
                ::_exit(1);
            char byte;
            while (::read(stopPipe[0], &byte, 1) > 0)
                ;
        }
        ::_exit(0);
    }
    ::close(portPipe[1]);
    ::close(stopPipe[0]);
    std::uint16_t port = 0;
    if (child < 0 || ::read(portPipe[0], &port, sizeof port) != sizeof port)
    {
        fmt::print(stderr, "soak: the game server did not start\n");
        return 1;
    }
    ::close(portPipe[0]);
    const auto StopServer = [&] {
        ::close(stopPipe[1]);
        ::waitpid(child, nullptr, 0);
    };
    // The shell's scene, which a reset into it replaces as a whole; a reset into the level leaves the shell standing.
    Write(package / "scenes/MAIN.json", R"({"objects":[
        {"name":"MAIN_SETTING","components":[{"class":"GameSetting","ApplicationName":"zentha"}]},
        {"name":"MAIN_CONTROLLER","components":[{"class":"GameController"}]}]})");
    Write(package / "scenes/LEVEL.json", R"({"objects":[{"name":"LEVEL","components":[]}]})");
    Write(package / "resources/conf/version.txt", "1.0.0.20260101.RC");
    Write(package / "resources/conf/envconf.txt",
          fmt::format("LuaBundleMode=0\nOpenSDK=0\nGameServerUrl=ws://127.0.0.1:{}/\n", port));
    Write(package / "assets/assets.txt", "");
    Write(package / "assets/zipassets.txt", "");
    Write(package / "Lua/corvane/corvane.lua", "");
    Write(package / "Lua/game/main.lua", script);
    Bindings::RegisterModules();

    const Sample before = Measure();
    const auto descriptorsBefore = Descriptors();
    auto application = std::make_unique<Runtime::Application>(
        Runtime::ApplicationSettings{package.string(), (folder / "home").string()});
    application->LoadScene("MAIN");
    long frame = 0;
    const auto FramesUntil = [&](auto done, long limit) {
        for (long i = 0; i < limit && !done(); ++i, ++frame)
            application->RunFrame(step);
        return done();
    };
    if (!FramesUntil(Started, 10000))
    {
        StopServer();
        fmt::print(stderr, "soak: the game never started\n");
        return 1;
    }
    // The bundle goes where the boot's extraction has made the data folder.
    Base::ZipWriter zip;
    zip.Add("readme.txt", "soak");
    Write(fs::path(CorvaneEngine::Resource::DATA_PATH()) / "soak.assetpack", zip.Finish());
    const Sample start = Measure();

    Counts counts;
    std::weak_ptr<Runtime::SceneObject> resetterObject;
    std::weak_ptr<Runtime::SceneObject> markedObject;
    std::weak_ptr<Runtime::SceneObject> keeper;
    std::weak_ptr<CorvaneEngine::Facade> replacedFacade;
    bool resetPending = false;
    const auto Alive = [](const std::weak_ptr<Runtime::SceneObject>& weak) {
        const auto object = weak.lock();
        return object && object->IsAlive();
    };
    long restarts = 0;
    long resets = 0;
    Sample tenth;
    bool stuck = false; // the game did not come back from a restart
    const long first = frame;
    while (frame - first < frames && !stuck)
    {
        const long at = (frame - first) % cycle;
        if (frame - first >= frames / 10 && tenth.threads == 0)
            tenth = Measure();
        if (at == 0)
        {
            counts.Collect();
            Environment::SetGlobalEnv("soak", "restart");
        }
        else if (at == cycle / 2)
        {
            counts.Collect();
            auto& world = application->GetWorld();
            // Kept through scene loads, so that only the reset destroys it.
            const auto marked = world.CreateObject("SOAK_MARKED");
            marked->AddComponent<Vantor::DestroyOnVantorReset>();
            Runtime::SceneLoading::DontDestroyOnLoad(*marked);
            markedObject = marked;
            const auto object = world.CreateObject("SOAK_RESETTER");
            const auto resetter = object->AddComponent<Vantor::VantorResetter>();
            resetter->delay = 0;
            if (resets % 2 == 0)
            {
                // Keeping is for good: the shell outlives the level's load under a kept holder, and is set free
                // again afterwards, so that the next reset replaces it.
                const auto holder = world.CreateObject("SOAK_KEEPER");
                Runtime::SceneLoading::DontDestroyOnLoad(*holder);
                for (const char* name : {Constant::FACADE_GONAME, "MAIN_SETTING"})
                    world.Find(name)->SetParent(holder.get());
                keeper = holder;
                resetter->sceneToLoad = "LEVEL";
            }
            else
            {
                replacedFacade = CurrentFacade();
                resetter->sceneToLoad = Constant::MAIN_SCENE;
            }
            resetterObject = object;
            resetPending = true;
        }
        application->RunFrame(step);
        ++frame;
        if (Environment::GetGlobalEnv("soak") == "restarted")
        {
            Environment::SetGlobalEnv("soak", "");
            ++restarts;
        }
        // A reset is complete once its scene has replaced the resetter's and the marked object is gone; one into the
        // shell's scene once the fresh shell runs, on a facade of its own.
        if (resetPending && !Alive(resetterObject) && !Alive(markedObject) && replacedFacade.expired() && Started())
        {
            if (const auto holder = keeper.lock())
            {
                for (const auto& child : std::vector(holder->Children()))
                    child->SetParent(nullptr);
                application->GetWorld().Destroy(*holder);
            }
            resetPending = false;
            ++resets;
        }
    }
    // The last frames may have been a restart or a reset underway: end where the game runs and is connected.
    stuck = stuck || !FramesUntil(Started, cycle);
    counts.Collect();
    const Sample end = Measure();
    application->End();
    application.reset();
    const Sample after = Measure();
    for (const auto& descriptor : Descriptors())
        if (std::find(descriptorsBefore.begin(), descriptorsBefore.end(), descriptor) == descriptorsBefore.end())
            fmt::print("soak: open once the game is gone: {}\n", descriptor);
    StopServer();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - clock).count();

    fmt::print("soak: {} frames in {:.1f} s; {} restarts from Lua, {} framework resets, {} bundle loads, {} timers, "
               "{} messages answered\n",
               frame, seconds, restarts, resets, counts.bundles, counts.timers, counts.replies);
    using Bench::Held;
    const std::vector<Bench::Row> rows{
        {"soak: resident memory at the end vs after the first tenth", end.residentMiB, tenth.residentMiB, "MiB",
         Held::RatioUnder, 1.05},
        {"soak: threads at the end vs at the start", double(end.threads), double(start.threads), "", Held::RatioAtMost,
         1},
        {"soak: open descriptors at the end vs at the start", double(end.descriptors), double(start.descriptors), "",
         Held::RatioAtMost, 1},
        {"soak: threads once the game is gone vs before it", double(after.threads), double(before.threads), "",
         Held::RatioAtMost, 1},
        {"soak: open descriptors once the game is gone vs before it", double(after.descriptors),
         double(before.descriptors), "", Held::RatioAtMost, 1},
    };
    bool failed = !Bench::Report(rows, figuresFile);
    if (failed)
        fmt::print(stderr, "soak: the figures could not be written to {}\n", figuresFile);
    const long cycles = frames / cycle;
    if (stuck || restarts < cycles || resets < cycles || counts.bundles == 0 || counts.timers == 0 ||
        counts.replies == 0)
    {
        fmt::print(stderr, "soak: the game did not do all its work{}{}\n", stuck ? " (it did not come back)" : "",
                   Environment::GetGlobalEnv("soakfailure").value_or(""));
        failed = true;
    }
    fs::remove_all(folder);
    return failed ? 1 : 0;
}

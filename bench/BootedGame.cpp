/*
 * Writes a minimal package into a fresh temporary folder and runs frames until the scripts have
 * registered their update command. The one shared game is built at the first call of `Game` and
 * lives until the program exits, so only that first call pays for the boot.
 */
#include "BootedGame.h"

#include "bindings/Modules.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Facade.h"
#include "runtime/io/Log.h"

#include <cstdlib>
#include <fstream>

namespace Bench
{

namespace
{
void Write(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << content;
}
} // namespace

BootedGame::BootedGame()
{
    Runtime::Log::SetEcho(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "zentha-bench-XXXXXX").string();
    // `mkdtemp` writes the chosen name over the X's in place, which is why the pattern is a
    // writable string.
    folder = mkdtemp(pattern.data());
    const auto package = folder / "package";
    Write(package / "scenes/MAIN.json", R"({"objects":[
        {"name":"MAIN_SETTING","components":[{"class":"GameSetting","ApplicationName":"zentha"}]},
        {"name":"MAIN_CONTROLLER","components":[{"class":"GameController"}]}]})");
    Write(package / "resources/conf/version.txt", "1.0.0.20260101.RC");
    Write(package / "resources/conf/envconf.txt", "LuaBundleMode=0\nOpenSDK=0\n");
    Write(package / "assets/assets.txt", "");
    Write(package / "assets/zipassets.txt", "");
    Write(package / "Lua/corvane/corvane.lua", "CE = {Director = {}}");
    Write(package / "Lua/game/main.lua",
          "function CE.Director.OnUpdate() end\nfunction CE.Director.OnLateUpdate() end");
    Bindings::RegisterModules();
    application = std::make_unique<Runtime::Application>(
        Runtime::ApplicationSettings{package.string(), (folder / "home").string()});
    application->LoadScene("MAIN");
    // The first run waits for its logo and extracts nothing; then the scripts run.
    for (int frame = 0; frame < 100000 && !Started(); ++frame)
        Frame();
    // 100,000 frames are about 28 minutes of game time; a game that has not started by then ends
    // the program, so no benchmark measures a half-booted one.
    if (!Started())
        std::abort();
}

BootedGame::~BootedGame()
{
    // The application goes first, as its package and home lie inside the folder that is removed
    // next.
    application.reset();
    std::filesystem::remove_all(folder);
}

bool BootedGame::Started()
{
    const auto facade = CorvaneEngine::Facade::SharedInstance();
    return facade && facade->IsCommandExists(CorvaneEngine::Constant::LUA_FUNCTION_UPDATE);
}

BootedGame& Game()
{
    static BootedGame game;
    return game;
}

} // namespace Bench

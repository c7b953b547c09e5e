/*
 * Hands the component's fields to the engine settings in Awake, with the configuration file read
 * in the middle of the sequence, so the order of the lines decides which value wins.
 */
#include "game/config/GameSetting.h"

#include "base/Files.h"
#include "corvane/core/Environment.h"
#include "game/config/GameConfigure.h"

namespace Game
{

void GameSetting::CheckApplicationName(const std::string& name)
{
    // The joined path is dropped; the call is made for the error it raises.
    Base::JoinInside("", name);
}

void GameSetting::Awake()
{
    using CorvaneEngine::Environment;
    Environment::SetProperty("EDITOR_MODE", EditorMode);
    Environment::SetProperty("DEBUG_MODE", DebugMode);
    Environment::SetProperty("APPLICATION_NAME", ApplicationName);
    Environment::SetProperty("HOTFIX_MODE", HotFix);
    Environment::SetProperty("SDK_MODE", OpenSDK);
    Environment::SetProperty("GM_MODE", OpenGM);
    Environment::SetProperty("ROBOT_MODE", RobotMode);
    if (!LuaBundlePassword.empty())
        Environment::LuaBundlePassword = LuaBundlePassword;
    GameConfigure::Instance().SetEngineProperty();
    Environment::LOCAL_VERSION = LocalVersion;
    Environment::APP_VERSION = AppVersion;
    Environment::PLATFORM = Platform;
}

} // namespace Game

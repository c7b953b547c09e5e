// Replies of the publisher's SDK, as JSON texts sent to "MAIN_SETTING". The host is the one the player builds: a
// real Lua state behind the SDK manager, so that a reply reaches the scripts' callbacks. A rewarded video is started
// now and then, so that its replies have an origin.

#include "FuzzSupport.h"
#include "bindings/Modules.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Facade.h"
#include "corvane/storage/LogManager.h"
#include "game/lua/GameLuaManager.h"
#include "game/sdk/GameSdkManager.h"
#include "game/sdk/PelloranSdkManager.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"
#include "services/ProductAnalytics.h"

using CorvaneEngine::Constant;

namespace
{

class HostFacade : public CorvaneEngine::Facade
{
public:
    using Facade::Initialize;
    using Facade::RegisterManager;
};

struct Host
{
    std::shared_ptr<HostFacade> facade = std::make_shared<HostFacade>();
    std::shared_ptr<Game::Pelloran_SDK_Manager> replies;

    Host()
    {
        Bindings::RegisterModules();
        auto& world = Fuzz::StartApplication().GetWorld();
        replies = world.CreateObject("MAIN_SETTING")->AddComponent<Game::Pelloran_SDK_Manager>();
        world.CreateObject(Constant::FACADE_GONAME)->AddComponent<Services::ProductAnalytics>();
        facade->Initialize();
        facade->RegisterManager<CorvaneEngine::LogManager>(Constant::LOG_MANAGER);
        facade->RegisterManager<Game::GameSdkManager>(Constant::SDK_MANAGER);
        facade->RegisterManager<Game::GameLuaManager>(Constant::LUA_MANAGER);
        facade->Startup();
        Lua().DoString("CE = {FUNCTION = {SDK_MANAGER = {}}}; count = 0"
                       "; function CE.FUNCTION.SDK_MANAGER.ExtendFuncCallBack(text) count = count + 1 end"
                       "; function CE.FUNCTION.SDK_MANAGER.LoginCallBack(text) count = count + 1 end");
    }

    Game::GameLuaManager& Lua() { return static_cast<Game::GameLuaManager&>(*facade->LuaManager()); }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Host host;
    const auto text = Fuzz::Bytes(data, size);
    if (size % 3 == 0)
        host.Lua().DoString("CorvaneEngine.SdkManager.Instance:StartRewardedVideo('shop')");
    host.replies->Owner().SendMessage("SdkCallBack", text);
    Fuzz::StartApplication().RunFrame(0.5);
    return 0;
}

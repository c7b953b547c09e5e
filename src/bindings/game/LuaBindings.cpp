/*
 * Registers the game's managers with the script state under the Game namespace, with their
 * CorvaneEngine classes as bases. BindGameLua opens the namespace and adds the classes one after
 * another; for the SDK it hands the namespace to BindSdk, which binds SdkManager and then the
 * GameSdkManager derived from it. Small adapters in the unnamed namespace reshape static C++
 * members: static strings become properties, and static callbacks become methods called on a
 * manager. No state is kept here, so a script's write to one of the text properties lands in the
 * static field of SdkManager.
 */
#include "bindings/Bindings.h"
#include "game/core/SimpleFacade.h"
#include "game/lua/GameLuaManager.h"
#include "game/managers/GameManagers.h"
#include "game/sdk/GameSdkManager.h"
#include "runtime/navigation/AvoidanceSimulator.h"
#include "script/Class.h"

namespace Bindings
{

namespace
{

// The SDK manager's texts are plain fields that scripts may change.
template <std::string* Text>
std::string GetText()
{
    // Returns a copy, so a script that keeps the text sees a later change only when it reads the
    // property again.
    return *Text;
}

// The field's address is a template argument, so each tag gets a setter of its own that carries no
// state. GetText and SetText must be given the same field, or a property would not read back what
// was written: SetText<&SdkManager::AD_TAG>("x") moves "x" into AD_TAG, and
// GetText<&SdkManager::AD_TAG>() then returns "x".
template <std::string* Text>
void SetText(std::string value)
{
    *Text = std::move(value);
}

// Class-wide in C++, since their results must reach Lua whichever manager is current; scripts call them on a
// manager like its other operations.
void SdkCallBackOn(Game::SdkManager&, const std::optional<std::string>& funcname,
                   const std::optional<Base::ValueList>& param)
{
    // The name goes on as it came, set or unset, while an unset param becomes an empty list, so
    // the callback receives a list in either case. The name "done" with no param arrives as "done"
    // and a list of no values.
    Game::SdkManager::SdkCallBack(funcname, param.value_or(Base::ValueList()));
}

// The unnamed manager parameter is there so that this can be bound as a method; which instance a
// script uses makes no difference to the call.
void ExtendFuncCallBackOn(Game::SdkManager&, const std::string& strinfo)
{
    Game::SdkManager::ExtendFuncCallBack(strinfo);
}

// Passes on just the flag, so the result is not tied to the manager on which the script made the
// call.
void QPOnRewardedVideoResultOn(Game::SdkManager&, bool wasSuccessful)
{
    Game::SdkManager::QPOnRewardedVideoResult(wasSuccessful);
}

void BindSdk(Script::Namespace& lua)
{
    using Game::SdkManager;
    // The four tags are properties of the class, so all managers share them, while mJc and mJo are
    // bound as fields of an instance. The three adapters are registered under the plain names:
    // manager:SdkCallBack(...) runs SdkCallBackOn, which drops the manager and calls the static
    // function.
    lua.Class<SdkManager, CorvaneEngine::SdkManager>("SdkManager")
        .StaticProperty<&GetText<&SdkManager::AD_TAG>, &SetText<&SdkManager::AD_TAG>>("AD_TAG")
        .StaticProperty<&GetText<&SdkManager::PURCHASE_TAG>, &SetText<&SdkManager::PURCHASE_TAG>>("PURCHASE_TAG")
        .StaticProperty<&GetText<&SdkManager::SUCCESS_TAG>, &SetText<&SdkManager::SUCCESS_TAG>>("SUCCESS_TAG")
        .StaticProperty<&GetText<&SdkManager::FAIL_TAG>, &SetText<&SdkManager::FAIL_TAG>>("FAIL_TAG")
        .Method<&SdkManager::GetAndroidJavaObj>("GetAndroidJavaObj")
        .Method<&SdkManager::SdkCall>("SdkCall")
        .Method<&SdkManager::ExtendFunc>("ExtendFunc")
        .Method<&SdkCallBackOn>("SdkCallBack")
        .Method<&SdkManager::InitCallBack>("InitCallBack")
        .Method<&SdkManager::ExitCallBack>("ExitCallBack")
        .Method<&SdkManager::AndroidCallLuaFunc>("AndroidCallLuaFunc")
        .Method<&ExtendFuncCallBackOn>("ExtendFuncCallBack")
        .Method<&SdkManager::SdkCallStr>("SdkCallStr")
        .Method<&SdkManager::IsAdAvailable>("IsAdAvailable")
        .Method<&SdkManager::IsAdSDKInitialised>("IsAdSDKInitialised")
        .Method<&SdkManager::StartRewardedVideo>("StartRewardedVideo")
        .Method<&QPOnRewardedVideoResultOn>("QPOnRewardedVideoResult")
        .Method<&SdkManager::CloseSpl>("CloseSpl")
        .Method<&SdkManager::StartPurchase>("StartPurchase")
        .Method<&SdkManager::IsOnceLanch>("IsOnceLanch")
        .Method<&SdkManager::PlayStartVideo>("PlayStartVideo")
        .Method<&SdkManager::GetAndroidID>("GetAndroidID")
        .Method<&SdkManager::HelpShiftSdkAwake>("HelpShiftSdkAwake")
        .Method<&SdkManager::ShowConversation>("ShowConversation")
        .Method<&SdkManager::OpenMediationDebugger>("OpenMediationDebugger")
        .Field<&SdkManager::mJc>("mJc")
        .Field<&SdkManager::mJo>("mJo");
    using Game::GameSdkManager;
    // Names the class bound just above as its base. Three script names, SetTempProperties_DicList,
    // SetTempProperties_Dic and SetTempProperties_StringList, lead to the one C++ method
    // SetTempProperties, so a change to it reaches scripts under all three. The integer and float
    // lists have methods of their own.
    lua.Class<GameSdkManager, SdkManager>("__SDKManager")
        .Method<&GameSdkManager::StartSDK>("StartSDK")
        .Method<&GameSdkManager::StartWithAppKeyAndChannelId>("StartWithAppKeyAndChannelId")
        .Method<&GameSdkManager::SetLogEnabled>("SetLogEnabled")
        .Method<&GameSdkManager::Login>("Login")
        .Method<&GameSdkManager::SetSuperProperties>("SetSuperProperties")
        .Method<&GameSdkManager::SetUserProperties>("SetUserProperties")
        .Method<&GameSdkManager::SetUserProperties_Once>("SetUserProperties_Once")
        .Method<&GameSdkManager::AddUserProperties>("AddUserProperties")
        .Method<&GameSdkManager::SetTempProperties>("SetTempProperties_DicList")
        .Method<&GameSdkManager::SetTempProperties>("SetTempProperties_Dic")
        .Method<&GameSdkManager::SetTempProperties>("SetTempProperties_StringList")
        .Method<&GameSdkManager::SetTempProperties_IntList>("SetTempProperties_IntList")
        .Method<&GameSdkManager::SetTempProperties_FloatList>("SetTempProperties_FloatList")
        .Method<&GameSdkManager::Event>("Event")
        .Method<&GameSdkManager::TimeEvent>("TimeEvent")
        .Method<&GameSdkManager::SingularEvent>("SingularEvent");
}

} // namespace

void BindGameLua(Script::State& state)
{
    Script::Namespace lua(state, "Game");
    lua.Class<Game::SimpleFacade, CorvaneEngine::Facade>("SimpleFacade")
        .Static<&Game::SimpleFacade::Instance>("Instance");
    // Like the other managers listed with a base and no members, this one shows scripts nothing
    // beyond what its base offers, but it gives the game's own type a script name.
    lua.Class<Game::GameLuaManager, CorvaneEngine::LuaManager>("__LuaManager");
    lua.Class<Game::GameDeviceManager, CorvaneEngine::DeviceManager>("__DeviceManager");
    lua.Class<Game::GameLogManager, CorvaneEngine::LogManager>("__LogManager");
    BindSdk(lua);
    lua.Class<Game::GameSceneManager, CorvaneEngine::SceneManager>("__SceneManager");
    lua.Class<Game::GameObjectManager, CorvaneEngine::ObjectManager>("__ObjectManager")
        .Method<&Game::GameObjectManager::GetRVONearestList>("GetRVONearestList")
        .Method<&Game::GameObjectManager::SetCameraFieldView>("SetCameraFieldView")
        .Method<&Game::GameObjectManager::SetCameraSize>("SetCameraSize")
        .Method<&Game::GameObjectManager::CameraPositionSmoothDamp>("CameraPositionSmoothDamp")
        .Method<&Game::GameObjectManager::ChangeAllLayer>("ChangeAllLayer")
        .Method<&Game::GameObjectManager::ChangeSpriteSize>("ChangeSpriteSize");
    lua.Class<Game::GameTouchManager, CorvaneEngine::TouchManager>("__TouchManager")
        .Method<&Game::GameTouchManager::GetMousePosition>("GetMousePosition");
    lua.Class<Game::GameTimerManager, CorvaneEngine::TimerManager>("__TimerManager");
    lua.Class<Game::GameThreadManager, CorvaneEngine::ThreadManager>("__ThreadManager");
    // The script names follow the C++ spelling, which differs within the pair:
    // RegisterDownloadTask goes with UnregisterDownloaderTask.
    lua.Class<Game::GameTaskManager, CorvaneEngine::TaskManager>("__TaskManager")
        .Method<&Game::GameTaskManager::RegisterDownloadTask>("RegisterDownloadTask")
        .Method<&Game::GameTaskManager::UnregisterDownloaderTask>("UnregisterDownloaderTask");
    lua.Class<Game::GameNetworkManager, CorvaneEngine::NetworkManager>("__NetworkManager")
        .Method<&Game::GameNetworkManager::SendRequest>("SendRequest")
        .Method<&Game::GameNetworkManager::SendPostRequest>("SendPostRequest")
        .Method<&Game::GameNetworkManager::UploadPost>("UploadPost");
    lua.Class<Game::GameSoundManager, CorvaneEngine::SoundManager>("__SoundManager");
    lua.Class<Game::GameResourceManager, CorvaneEngine::ResourceManager>("__ResourceManager")
        .Method<&Game::GameResourceManager::LoadTemplates>("LoadTemplates");
    lua.Class<Game::GameDatabaseManager, CorvaneEngine::DatabaseManager>("__DatabaseManager");
    lua.Class<Game::GameDatastreamManager, CorvaneEngine::DatastreamManager>("__DatastreamManager");
}

} // namespace Bindings

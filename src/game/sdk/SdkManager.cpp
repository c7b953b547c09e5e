/*
 * Carries the game's requests to the publisher bridge and the SDK's results to the Lua scripts.
 * Purchase and rewarded-video results become one text with fields joined by "|" and pass through a
 * process-wide queue, which holds them until the scripts have started; the event connected in
 * OnLoaded then empties it in order. Other callbacks go straight to a Lua function, without the
 * queue. SdkCall and SdkCallGetValue use a Java object of their own, which GetAndroidJavaObj has
 * to fetch first. PlayStartVideo completes the bridge's scene references before the bridge runs
 * the intro.
 */
#include "game/sdk/SdkManager.h"

#include "base/Errors.h"
#include "corvane/core/Facade.h"
#include "corvane/core/LuaManager.h"
#include "game/sdk/Beans.h"
#include "game/sdk/PelloranSdkManager.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "runtime/routines/Routine.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"
#include "runtime/video/VideoPlayer.h"
#include "services/PublisherSdk.h"
#include "vantor/advertisement/AdvertisementService.h"
#include "vantor/economy/PurchaseRecords.h"

#include <deque>
#include <utility>

namespace Game
{

namespace
{

/// The rewarded video started last, by whichever manager; it stays until the next one starts.
std::shared_ptr<Vantor::RewardedVideoRequest>& PendingVideo()
{
    // StartRewardedVideo overwrites it, so of two videos started in a row only the second one's
    // origin can be reported. The first final answer takes it out.
    static std::shared_ptr<Vantor::RewardedVideoRequest> request;
    return request;
}

/// A payment or rewarded-video result on its way to the scripts, with what the log calls it should it never arrive.
struct PendingResult
{
    std::string text;
    std::string about;
};

/// Results that came before the scripts had started, oldest first. They belong to the process: the manager that
/// was `Instance` when a result came may be gone when the scripts start.
std::deque<PendingResult>& PendingResults()
{
    static std::deque<PendingResult> results;
    return results;
}

std::shared_ptr<CorvaneEngine::LuaManager> Scripts()
{
    auto lua = CorvaneEngine::Facade::SharedInstance()->LuaManager();
    // Null both without a Lua manager and before its scripts have started, so callers need a
    // single test.
    return lua && lua->ScriptsStarted() ? lua : nullptr;
}

void Send(CorvaneEngine::LuaManager& lua, const PendingResult& result)
{
    Runtime::Log::Info("cs=>ExtendFuncCallBack:" + result.text);
    // Looked up afresh each time, so that a script that defines the callback late still gets the next result.
    if (!lua.TryCallFunction(std::string(SdkManager::SDK_FUNC_NAME_LUA) + SdkManager::SDK_FUNC_NAME_EXTENDFUNC_CALLBACK,
                             {result.text}))
        Runtime::Log::Error("The result \"" + result.text + "\" of " + result.about +
                            " reached no script: " + SdkManager::SDK_FUNC_NAME_LUA +
                            SdkManager::SDK_FUNC_NAME_EXTENDFUNC_CALLBACK + " is not defined");
}

void SendPendingResults(CorvaneEngine::LuaManager& lua)
{
    auto& pending = PendingResults();
    // Taken before it is sent: the script may shut the state down from inside the call.
    while (!pending.empty() && lua.ScriptsStarted())
    {
        // Each result leaves the queue before its call. A script that causes another result from
        // inside the call therefore starts a nested round that cannot send this one again.
        const auto result = std::move(pending.front());
        pending.pop_front();
        Send(lua, result);
    }
}

/// The managers alive; when the last goes, what still waits for the scripts never reaches them.
int& LiveManagers()
{
    // Raised in OnLoaded and lowered in OnDestroy, both tied to m_scriptsStarted being connected,
    // so that a manager counts once however often it is loaded.
    static int count = 0;
    return count;
}

/// A result goes to the scripts in the order the SDK answered, and waits for them when they have not started.
void Deliver(std::string text, std::string about)
{
    const auto lua = Scripts();
    if (!lua)
        Runtime::Log::Info("The result \"" + text + "\" of " + about + " waits until the scripts have started");
    // Queued even when the scripts are running, so that a new result cannot overtake one still
    // waiting: with A in the queue and B arriving, the scripts get A and then B.
    PendingResults().push_back({std::move(text), std::move(about)});
    if (lua)
        SendPendingResults(*lua);
}

Pelloran_SDK_Manager& Bridge()
{
    return Pelloran_SDK_Manager::Instance();
}

// Searches depth first with a stack of its own. An inactive or dead object is passed over together
// with everything below it, so a match under a switched-off parent is not found. The stack is
// taken from the back: with roots A and B, the whole tree of B is searched before A. When several
// objects share the name, that order decides which one is returned.
Runtime::SceneObject* FindActive(Runtime::World& world, std::string_view name)
{
    std::vector<Runtime::SceneObject*> pending;
    for (const auto& root : world.Roots())
        pending.push_back(root.get());
    while (!pending.empty())
    {
        auto* object = pending.back();
        pending.pop_back();
        if (!object->IsAlive() || !object->ActiveInHierarchy())
            continue;
        if (object->Name() == name)
            return object;
        for (const auto& child : object->Children())
            pending.push_back(child.get());
    }
    return nullptr;
}

Runtime::Routine ShowSkipButton()
{
    co_await Runtime::WaitRealSeconds(3);
    // Looked up after the wait, not before it, because the button may have been destroyed in those
    // three seconds.
    if (const auto button = Bridge().skipButton.Lock())
    {
        button->SetActive(true);
        Runtime::Log::Error("Show Delay 3f");
    }
}

} // namespace

// In place of the engine layer's hook, whose bridge only logs: this one talks to the publisher bridge itself.
void SdkManager::OnLoaded()
{
    // The manager loaded last is the one that Instance names.
    Instance = this;
    if (!m_scriptsStarted.IsConnected())
        ++LiveManagers();
    // Connected before the bridge is started, so results that come early have a way to the
    // scripts. The handler captures nothing, because the queue belongs to the process; with
    // several managers the first handler empties it and the others find nothing left.
    m_scriptsStarted = CorvaneEngine::LuaManager::ScriptsStartedEvent().Connect(
        [](CorvaneEngine::LuaManager& lua) { SendPendingResults(lua); });
    // init comes first: login goes through the Java object that init fetches, and without it the
    // request would only be logged as an error.
    Bridge().init();
    Bridge().login();
}

void SdkManager::OnDestroy()
{
    // A manager that was not counted in OnLoaded must not lower the count.
    if (!m_scriptsStarted.IsConnected())
        return;
    m_scriptsStarted.Disconnect();
    // While another manager lives, its handler can still send what is waiting, so only the last
    // one gives the results up.
    if (--LiveManagers() > 0)
        return;
    // The exchange leaves an empty queue behind while the loop reads the old one, so a manager
    // loaded later does not inherit these results.
    for (const auto& result : std::exchange(PendingResults(), {}))
        Runtime::Log::Error("The result \"" + result.text + "\" of " + result.about +
                            " reached no script: the scripts never started");
}

// Maps a message name to its method, with the text as the single argument; false means that the
// name is none of these four.
bool SdkManager::OnMessage(std::string_view method, std::string_view text)
{
    const std::string info(text);
    if (method == "InitCallBack")
        InitCallBack(info);
    else if (method == "ExitCallBack")
        ExitCallBack(info);
    else if (method == "ExtendFuncCallBack")
        ExtendFuncCallBack(info);
    else if (method == "SdkCallStr")
        SdkCallStr(info);
    else
        return false;
    return true;
}

void SdkManager::GetAndroidJavaObj()
{
    Runtime::Log::Info("GetAndroidJavaObj()=========");
    mJc = Runtime::Android::NewObject(Services::PLAYER_CLASS);
    mJo = mJc->Call("currentActivity", {}).AsObject<Runtime::Android::JavaObject>();
    // Tells the scripts that the Java objects are there. It takes the direct route, so without a
    // Lua manager the notice is dropped, not kept.
    SdkCallBack(SDK_FUNC_NAME_INITSDKOBJ_CALLBACK, {});
}

namespace
{

// An absent list, an empty one and one whose first item is none all count as no arguments, so a
// list of none and 5 becomes an empty list.
Base::ValueList CallArguments(const std::optional<Base::ValueList>& param)
{
    if (!param || param->empty() || param->front().IsNone())
        return {};
    return *param;
}

} // namespace

void SdkManager::SdkCall(const std::string& funcname, const std::optional<Base::ValueList>& param)
{
    // Null until GetAndroidJavaObj has run; the call is then dropped without a log line.
    if (!mJo)
        return;
    try
    {
        mJo->Call(funcname, CallArguments(param));
    }
    catch (const Base::Error& error)
    {
        // A failed call ends here in the log, so the caller goes on as if it had been made.
        Runtime::Log::Info(error.what());
    }
}

// Empty text stands for three cases that the caller cannot tell apart: no Java object yet, a
// failed call, and an answer that is itself empty.
std::string SdkManager::SdkCallGetValue(const std::string& funcname, const std::optional<Base::ValueList>& param)
{
    const auto arguments = CallArguments(param);
    Runtime::Log::Info((arguments.empty() ? "SdkCallGetValue->null:" : "SdkCallGetValue->one:") + funcname);
    if (!mJo)
        return {};
    try
    {
        return mJo->Call(funcname, arguments).ToString();
    }
    catch (const Base::Error& error)
    {
        Runtime::Log::Info(error.what());
        return {};
    }
}

std::string SdkManager::ExtendFunc(const std::string& strinfo)
{
    return SdkCallGetValue(SDK_FUNC_NAME_EXTENDFUNC, Base::ValueList{strinfo});
}

// The direct route to Lua, for callbacks that need no queue: the function's name is the fixed
// prefix followed by funcname. An empty name or a missing Lua manager ends the call quietly.
void SdkManager::SdkCallBack(const std::optional<std::string>& funcname, const Base::ValueList& param)
{
    if (!funcname || funcname->empty())
        return;
    if (const auto lua = CorvaneEngine::Facade::SharedInstance()->LuaManager())
        lua->CallFunction(SDK_FUNC_NAME_LUA + *funcname, param);
}

void SdkManager::InitCallBack(const std::string& strInfo)
{
    SdkCallBack(SDK_FUNC_NAME_INIT_CALLBACK, {strInfo});
}

void SdkManager::ExitCallBack(const std::string& strInfo)
{
    SdkCallBack(SDK_FUNC_NAME_LOGIN_CALLBACK, {strInfo});
}

void SdkManager::AndroidCallLuaFunc(const std::string& funcname, const std::string& strInfo)
{
    SdkCallBack(funcname, {strInfo});
}

// Reaches the same Lua function as a queued result, but at once, so it can arrive ahead of results
// that are still waiting.
void SdkManager::ExtendFuncCallBack(const std::string& strinfo)
{
    Runtime::Log::Info("cs=>ExtendFuncCallBack:" + strinfo);
    SdkCallBack(SDK_FUNC_NAME_EXTENDFUNC_CALLBACK, {strinfo});
}

void SdkManager::SdkCallStr(const std::string& str)
{
    Runtime::Log::Error("回传数据");
    Runtime::Log::Error(str);
}

bool SdkManager::IsAdAvailable()
{
    Bridge().queryRewarded();
    return true;
}

void SdkManager::StartRewardedVideo(const std::string& strings)
{
    Runtime::Log::Error("开始展示激烈广告");
    auto request = std::make_shared<Vantor::RewardedVideoRequest>();
    request->analyticsOrigin = strings;
    // Stored before the bridge is asked, so that an answer finds its request however quickly it
    // comes.
    PendingVideo() = std::move(request);
    Bridge().showRewarded();
}

// Reports the one pending video to the scripts as tag, outcome and origin: for a rewarded video
// started with the origin shop, the text is AD_TAG, SUCCESS_TAG and shop joined by "|".
void SdkManager::QPOnRewardedVideoResult(bool wasSuccessful)
{
    if (wasSuccessful)
        Runtime::Log::Info("Successfully showed rewarded video");
    else
        Runtime::Log::Error("Failed to show rewarded video");
    // One answer a video: a later reward nobody asked for must credit nothing.
    const auto request = std::exchange(PendingVideo(), nullptr);
    if (!request)
        throw Base::InvalidStateError("A rewarded video answered, but none was started");
    // Fields are joined as they stand: the result string is not escaped.
    Deliver(AD_TAG + "|" + (wasSuccessful ? SUCCESS_TAG : FAIL_TAG) + "|" + request->analyticsOrigin,
            "the rewarded video of origin " + request->analyticsOrigin);
}

void SdkManager::CloseSpl()
{
    Bridge().CloseSpl();
}

void SdkManager::StartPurchase(const std::string& purchasableID, const std::string& goodsID, const std::string& orderID)
{
    PlayBean bean;
    bean.GameOrderSn = orderID;
    bean.ItemCode = purchasableID;
    bean.CPExtra = goodsID;
    // The caller passes no role or server, so fixed texts fill these fields. PayWith is left unset
    // and is written as null.
    bean.ServerId = bean.RoleId = bean.RoleName = bean.ServerName = "1";
    bean.RoleLv = bean.RoleVipLv = bean.RoleCreateTime = "0";
    Runtime::Log::Error("开始付费");
    Runtime::Log::Error(purchasableID);
    // The bridge swaps ItemCode for the publisher's product id before it sends the bean; the log
    // line above still shows the game's own id.
    Bridge().gamePlay(std::move(bean));
}

void SdkManager::OnPurchaseResult(const std::shared_ptr<Vantor::PurchaseResult>& purchaseResult)
{
    Runtime::Log::Info("OnPurchaseResult");
    // The request is read without further tests below, so a result lacking it has to stop here.
    if (!purchaseResult || !purchaseResult->request)
        return Runtime::Log::Error("A purchase result without its request reached the SDK manager");
    std::string code = std::to_string(purchaseResult->errorCode);
    // A revenue event adds its transaction after a dash: code 0 with transaction T1 gives 0-T1,
    // and without a transaction id just 0-.
    if (const auto& revenue = purchaseResult->revenueEvent)
        code += "-" + revenue->transactionID.value_or("");
    const auto& request = *purchaseResult->request;
    // For order A1, goods G2 and a failure with code 99 the text is PURCHASE_TAG, FAIL_TAG, A1, G2
    // and 99 joined by "|". An absent order or goods id leaves its field empty, so the number of
    // separators stays the same.
    const bool paid = purchaseResult->isSuccessful();
    // Passed on as the SDK sent it, a repeated or unasked-for reply included: the server validates the orders.
    Deliver(PURCHASE_TAG + "|" + (paid ? SUCCESS_TAG : FAIL_TAG) + "|" + request.shopItemCategory.value_or("") + "|" +
                request.shopItemID.value_or("") + "|" + code,
            "order " + request.shopItemCategory.value_or(""));
    if (!paid)
        Runtime::Log::Warning("Failed to purchase IAP with error (" + std::to_string(purchaseResult->errorCode) +
                              "): " + purchaseResult->errorMessage.value_or(""));
}

bool SdkManager::IsOnceLanch()
{
    return Bridge().IsOnceLanch();
}

// Fills in the bridge's missing references by name and then starts the intro; a reference that is
// already set is kept. The container is required, and without it the manager disables itself and
// returns. The other two are looked up below the container and may stay unset: without a player
// the bridge goes straight on to the game flow, and without a skip button the delayed routine has
// nothing to show.
void SdkManager::PlayStartVideo()
{
    auto& bridge = Bridge();
    auto& world = GetWorld();
    const std::string self = "(" + Owner().Name() + ")";
    if (!bridge.videoUIContainer)
    {
        Runtime::Log::Warning("GameLaunchManager: 'videoUIContainer' not assigned in Inspector. Attempting to find it "
                              "by name 'videoUIContainer'. " +
                              self);
        auto* container = FindActive(world, DEFAULT_VIDEO_UI_CONTAINER_NAME);
        if (!container)
        {
            Runtime::Log::Error("GameLaunchManager: CRITICAL - Failed to find 'videoUIContainer' by name "
                                "'videoUIContainer' as a child. Please assign it in Inspector or check "
                                "hierarchy/name.");
            SetEnabled(false);
            return;
        }
        // Stored in the process-wide bridge, not in this manager, so another manager finds it
        // already set while the object lives.
        bridge.videoUIContainer = container;
        Runtime::Log::Info("GameLaunchManager: Found and assigned 'videoUIContainer' to '" + container->Name() + "'.");
    }
    // Set from here on, either beforehand or by the search above, so it can be dereferenced.
    auto& container = *bridge.videoUIContainer;
    if (!bridge.introVideoPlayer)
    {
        Runtime::Log::Warning("GameLaunchManager: 'introVideoPlayer' not assigned in Inspector. Attempting to find it "
                              "as the child 'RawImage' of '" +
                              container.Name() + "'.");
        if (auto* child = container.FindChild(DEFAULT_VIDEO_PLAYER_OBJECT_NAME))
        {
            if (const auto player = child->GetComponent<Runtime::VideoPlayer>())
            {
                bridge.introVideoPlayer = player;
                Runtime::Log::Info("GameLaunchManager: Found and assigned '" + child->Name() +
                                   "' as 'introVideoPlayer'.");
            }
            else
                Runtime::Log::Error("GameLaunchManager: '" + child->Name() + "' has no video player.");
        }
    }
    if (!bridge.skipButton)
    {
        Runtime::Log::Warning("GameLaunchManager: 'skipButton' not assigned in Inspector. Attempting to find it by "
                              "name 'skipButton' under '" +
                              container.Name() + "'.");
        if (auto* button = container.FindChild(DEFAULT_SKIP_BUTTON_NAME))
        {
            bridge.skipButton = button;
            Runtime::Log::Warning("GameLaunchManager: Found and assigned 'skipButton' to '" + button->Name() + "'.");
        }
        else
            Runtime::Log::Warning("GameLaunchManager: Failed to find 'skipButton' by name 'skipButton' under '" +
                                  container.Name() +
                                  "'. Skip functionality might be unavailable if not manually assigned.");
    }
    bridge.PlayStartVideo();
    // Real time, which the video's time scale of 0 does not stop.
    StartRoutine(ShowSkipButton());
}

} // namespace Game

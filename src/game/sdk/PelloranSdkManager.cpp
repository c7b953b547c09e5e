/*
 * Links the game with the publisher's Java SDK in both directions and runs the intro video.
 * Requests go out through the process-wide instance, whose init has to run first because it
 * fetches the Java object that Call needs; off Android nothing is sent. Replies come back as JSON
 * text through OnMessage to SdkCallBack, which picks a handler by funcName and passes payments and
 * rewarded videos on to SdkManager. The intro stops game time in PlayStartVideo, and Finish starts
 * it again and records that the intro has been shown.
 */
#include "game/sdk/PelloranSdkManager.h"

#include "base/Json.h"
#include "base/TextFormat.h"
#include "game/sdk/Beans.h"
#include "game/sdk/SdkManager.h"
#include "runtime/Application.h"
#include "runtime/device/Preferences.h"
#include "runtime/io/Log.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/video/VideoPlayer.h"
#include "services/PublisherSdk.h"
#include "vantor/economy/PurchaseRecords.h"

#include <boost/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <map>

namespace Game
{

namespace
{

// Several game ids share one publisher id, so the table cannot be read backwards: activeGift01,
// onceGift01 and gem01 all lead to kx099.
const std::map<std::string, std::string, std::less<>>& PriceMapping()
{
    // The publisher has no product for activeGift04, onceGift02 or onceGift03; the bare "onceGift06" is a row of
    // its own, beside the full id.
    static const std::map<std::string, std::string, std::less<>> table{
        {"com.zorvik.morthaven.activeGift01", "com.pelloran.kx099"},
        {"com.zorvik.morthaven.activeGift02", "com.pelloran.kx199"},
        {"com.zorvik.morthaven.activeGift03", "com.pelloran.kx299"},
        {"com.zorvik.morthaven.activeGift05", "com.pelloran.kx999"},
        {"com.zorvik.morthaven.activeGift06", "com.pelloran.kx1499"},
        {"com.zorvik.morthaven.activeGift07", "com.pelloran.kx1999"},
        {"com.zorvik.morthaven.activeGift08", "com.pelloran.kx2999"},
        {"com.zorvik.morthaven.activeGift09", "com.pelloran.kx4999"},
        {"com.zorvik.morthaven.activeGift10", "com.pelloran.kx5999"},
        {"com.zorvik.morthaven.onceGift01", "com.pelloran.kx099"},
        {"com.zorvik.morthaven.onceGift04", "com.pelloran.kx499"},
        {"com.zorvik.morthaven.onceGift05", "com.pelloran.kx999"},
        {"com.zorvik.morthaven.onceGift06", "com.pelloran.kx1499"},
        {"onceGift06", "com.pelloran.kx1499"},
        {"com.zorvik.morthaven.gem01", "com.pelloran.kx099"},
        {"com.zorvik.morthaven.gem02", "com.pelloran.kx499"},
        {"com.zorvik.morthaven.gem03", "com.pelloran.kx999"},
        {"com.zorvik.morthaven.gem04", "com.pelloran.kx1999"},
        {"com.zorvik.morthaven.gem05", "com.pelloran.kx4999"},
        {"com.zorvik.morthaven.gem06", "com.pelloran.kx9999"},
    };
    return table;
}

Runtime::PlatformKind Platform()
{
    return Runtime::Application::Current().Platform();
}

bool OnAndroid()
{
    return Platform() == Runtime::PlatformKind::Android;
}

/// A member as text; none when absent or null, the value's JSON when it is no text.
std::optional<std::string> Text(const boost::json::object& object, std::string_view name)
{
    const auto* member = object.if_contains(name);
    if (!member || member->is_null())
        return std::nullopt;
    if (const auto* text = member->if_string())
        return std::string(*text);
    // A number 5 comes out as the text 5, so an id sent without quotes can still be used.
    return Base::WriteJson(*member);
}

/// "code" as a 32-bit whole number; none when absent or null. Anything else is no code at all, and cutting it down
/// to some integer could read as 0, which means paid.
std::optional<std::int32_t> Code(const boost::json::object& object)
{
    const auto* member = object.if_contains("code");
    if (!member || member->is_null())
        return std::nullopt;
    constexpr auto low = std::numeric_limits<std::int32_t>::min();
    constexpr auto high = std::numeric_limits<std::int32_t>::max();
    // The range is checked before the cast. 3000000000 fits 64 bits but not 32, matches none of
    // the later cases either, and so reaches the throw.
    if (const auto* number = member->if_int64(); number && *number >= low && *number <= high)
        return static_cast<std::int32_t>(*number);
    // A code written as 1.0 passes as 1, while 0.5 is refused because cutting it gives 0, which
    // differs from it. The range test also keeps the cast to an integer defined.
    if (const auto* number = member->if_double();
        number && std::trunc(*number) == *number && *number >= low && *number <= high)
        return static_cast<std::int32_t>(*number);
    if (const auto* text = member->if_string())
    {
        std::int32_t value = 0;
        const auto* end = text->data() + text->size();
        // The whole text has to be the number: "12" gives 12, while "12a", "+1", " 1" and an empty
        // text are refused, as is a number too large for 32 bits.
        if (const auto [at, error] = std::from_chars(text->data(), end, value); error == std::errc() && at == end)
            return value;
    }
    // Thrown before a handler has delivered anything, so a reply with such a code is logged in
    // SdkCallBack and brings no result to the scripts.
    throw Base::FormatError("The reply's \"code\" " + Base::WriteJson(*member) + " is not a 32-bit integer");
}

// The placeholder is for log lines; the results handed to SdkManager are built from the optional
// values themselves.
std::string OrNA(const std::optional<std::string>& text)
{
    return text.value_or("N/A");
}

std::string OrNA(const std::optional<std::int32_t>& code)
{
    return code ? std::to_string(*code) : "N/A";
}

// Rebuilds a purchase result from the reply. The order number travels as shopItemCategory and the
// extra text as shopItemID, the two fields that SdkManager::OnPurchaseResult writes into its
// message. They are the orderID and goodsID that StartPurchase sent out as GameOrderSn and
// CPExtra, so a change to one side needs the same change on the other.
void HandlePlay(const boost::json::value* result)
{
    if (!result || !result->is_object())
        return Runtime::Log::Warning("play 'result' is missing or not an object.");
    const auto& reply = result->as_object();
    const auto code = Code(reply);
    Runtime::Log::Info("play Result - Code: " + OrNA(code) + ", Msg: " + OrNA(Text(reply, "msg")));
    const auto* content = reply.if_contains("content");
    // The content names the order, so without it no result is delivered, whatever the code says.
    if (!content || !content->is_object())
        return Runtime::Log::Warning("play 'content' is missing or not an object.");
    const auto itemCode = Text(content->as_object(), "itemCode");
    const auto gameOrderSn = Text(content->as_object(), "gameOrderSn");
    const auto cPExtra = Text(content->as_object(), "cPExtra");
    Runtime::Log::Info("purchasableID: " + OrNA(itemCode) + ", orderID: " + OrNA(gameOrderSn) +
                       ", goodsID: " + OrNA(cPExtra) + " ");
    auto request = std::make_shared<Vantor::PurchaseRequest>();
    // The purchasable keeps its defaults; itemCode goes to the log line above and no further.
    request->purchasable = std::make_shared<Vantor::Purchasable>();
    request->shopItemCategory = gameOrderSn;
    request->shopItemID = cPExtra;
    auto purchase = std::make_shared<Vantor::PurchaseResult>(request);
    // A reply without a code is a failure of its own, 99.
    purchase->errorCode = code.value_or(99);
    SdkManager::OnPurchaseResult(purchase);
}

void HandleRewarded(const boost::json::value* result)
{
    if (!result || !result->is_object())
        return Runtime::Log::Warning("showRewarded 'result' is missing or not an object.");
    const auto code = Code(result->as_object());
    const auto msg = Text(result->as_object(), "msg");
    Runtime::Log::Info("showRewarded Result - Code: " + OrNA(code) + ", Msg: " + OrNA(msg));
    // There are three outcomes. A missing or non-zero code is a failure, and code 0 with
    // "onReward" is a success. Code 0 with any other msg, or none, reports nothing, so the started
    // video stays pending and a later "onReward" can still be credited to it.
    if (!code || *code != 0)
        SdkManager::QPOnRewardedVideoResult(false);
    else if (msg == "onReward")
        SdkManager::QPOnRewardedVideoResult(true);
}

} // namespace

Pelloran_SDK_Manager& Pelloran_SDK_Manager::Instance()
{
    // Created on first use and held by this static pointer. It is a separate object from the
    // scene's component of the same class, and the Java object, the video references and m_playing
    // are held by each object on its own.
    static const auto instance = std::make_shared<Pelloran_SDK_Manager>();
    return *instance;
}

std::optional<std::string> Pelloran_SDK_Manager::GetPelloranKxId(const std::optional<std::string>& originalProductId)
{
    if (!originalProductId)
        return std::nullopt;
    // The lookup takes the id exactly as written, upper and lower case included.
    const auto found = PriceMapping().find(*originalProductId);
    return found == PriceMapping().end() ? std::nullopt : std::optional<std::string>(found->second);
}

// Assigns nothing. A missing reference is only logged here; SdkManager::PlayStartVideo is what
// looks the references up for the process-wide instance.
void Pelloran_SDK_Manager::Awake()
{
    if (!introVideoPlayer)
        Runtime::Log::Error("Intro Video Player not assigned in GameLaunchManager!");
    else if (!videoUIContainer)
        Runtime::Log::Error("Video UI Container not assigned in GameLaunchManager!");
    else
        Runtime::Log::Error("QP SDK Awake");
}

void Pelloran_SDK_Manager::OnDestroy()
{
    // Three of the video handlers capture this component, so they must not outlive it.
    DetachHandlers();
}

// Maps a message name to its method; false means that the name is not one of these two.
bool Pelloran_SDK_Manager::OnMessage(std::string_view method, std::string_view text)
{
    if (method == "SdkCallBack")
        SdkCallBack(std::string(text));
    else if (method == "SkipVideo")
        SkipVideo();
    else
        return false;
    return true;
}

// The shared way out to the Java object: the tag is the first argument and the JSON text, if there
// is one, the second. Before init has run on this same object the request is logged and dropped.
void Pelloran_SDK_Manager::Call(const char* method, const std::string& tag, std::optional<std::string> json)
{
    if (!m_apiInstance)
        return Runtime::Log::Error(std::string("The publisher SDK is not initialised for ") + method);
    Base::ValueList arguments{tag};
    if (json)
        arguments.emplace_back(std::move(*json));
    m_apiInstance->Call(method, arguments);
}

void Pelloran_SDK_Manager::init()
{
    if (!OnAndroid())
        return;
    // Off Android this line is not reached and m_apiInstance stays null, which is why the requests
    // below test the platform before they use Call.
    m_apiInstance = Runtime::Android::CallStaticObject(Services::PUBLISHER_SDK_CLASS, "getInstance");
    // Tells the SDK where replies go: the scene object's name and the method to call on it. The
    // method name has to match the one OnMessage compares with, or replies are no longer
    // recognised.
    m_apiInstance->Call("adInit", {std::string("MAIN_SETTING"), std::string("SdkCallBack")});
    Runtime::Log::Error("init");
}

void Pelloran_SDK_Manager::login()
{
    if (Platform() == Runtime::PlatformKind::IPhone)
        return Runtime::Log::Info("当前平台为iOS");
    if (!OnAndroid())
        return;
    Runtime::Log::Info("当前平台为安卓");
    Runtime::Log::Error("login");
    Call("gameLogin", "login");
}

void Pelloran_SDK_Manager::afEvent(const AfEventBean& bean)
{
    if (OnAndroid())
        Call("afEvent", "afevent", bean.ToJson());
}

void Pelloran_SDK_Manager::gameEvent(const GameEvenBean& bean)
{
    if (Platform() == Runtime::PlatformKind::IPhone)
        return Runtime::Log::Info("当前平台为iOS");
    if (!OnAndroid())
        return;
    Runtime::Log::Info("当前平台为安卓");
    Call("gameEvent", "gameEvent", bean.ToJson());
}

void Pelloran_SDK_Manager::gamePlay(PlayBean bean)
{
    // Done on the bean's own copy, which is why it is taken by value. An id that the table lacks,
    // such as the one for activeGift04, leaves ItemCode unset, and it is then written as null.
    bean.ItemCode = GetPelloranKxId(bean.ItemCode);
    if (!OnAndroid())
        return;
    const auto json = bean.ToJson();
    Runtime::Log::Error("gamePlay");
    Runtime::Log::Error(json);
    Call("play", "play", json);
}

void Pelloran_SDK_Manager::queryRewarded()
{
    if (OnAndroid())
        Call("queryRewarded", "queryRewarded");
}

void Pelloran_SDK_Manager::queryInterstitial()
{
    if (OnAndroid())
        Call("queryInterstitial", "queryInterstitial");
}

void Pelloran_SDK_Manager::showRewarded()
{
    if (OnAndroid())
        Call("showRewarded", "showRewarded");
}

void Pelloran_SDK_Manager::showInterstitial()
{
    if (OnAndroid())
        Call("showInterstitial", "showInterstitial");
}

void Pelloran_SDK_Manager::CloseSpl()
{
    if (OnAndroid())
        Call("closeSpl", "closeSpl");
}

void Pelloran_SDK_Manager::SdkCallBack(const std::string& jsonString)
{
    Runtime::Log::Info("Attempting to parse: " + jsonString);
    boost::json::value parsed;
    // Reading the text has a try block of its own, so that text which is not a JSON object is
    // logged as invalid, apart from errors that the handlers raise further down.
    try
    {
        parsed = Base::ParseJson(jsonString);
        if (!parsed.is_object())
            throw Base::FormatError("the reply is not a JSON object");
    }
    catch (const Base::Error& error)
    {
        return Runtime::Log::Error(std::string("Invalid JSON format: ") + error.what());
    }
    try
    {
        const auto& reply = parsed.as_object();
        const auto funcName = Text(reply, "funcName");
        Runtime::Log::Info("FuncName: " + OrNA(funcName));
        // The name alone decides which handler runs, so a reply without one goes no further.
        if (!funcName || funcName->empty())
            return Runtime::Log::Warning("funcName is missing or empty. Cannot determine response type.");
        // Null when the reply has no "result"; the handlers test for that themselves.
        const auto* result = reply.if_contains("result");
        if (*funcName == "login")
            Runtime::Log::Warning("handled funcName: login");
        else if (*funcName == "play")
            HandlePlay(result);
        else if (*funcName == "showRewarded")
            HandleRewarded(result);
        else if (*funcName == "showInterstitial")
        {
            // Scripts get no result for an interstitial, so its reply is only logged.
            if (result && result->is_object())
                Runtime::Log::Info("showInterstitial Result - Code: " + OrNA(Code(result->as_object())) +
                                   ", Msg: " + OrNA(Text(result->as_object(), "msg")));
        }
        else
            Runtime::Log::Warning("Unhandled funcName: " + *funcName);
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error(std::string("Error parsing JSON: ") + error.what());
    }
}

// --- The intro video ------------------------------------------------------------------------------------------------

bool Pelloran_SDK_Manager::IsOnceLanch() const
{
    // An absent key reads as 0 and so counts as the first launch; Finish writes 1.
    return Runtime::Application::Current().GetPreferences().GetInt(HasLaunchedOnceKey, 0) == 0;
}

void Pelloran_SDK_Manager::PlayStartVideo()
{
    if (!IsOnceLanch())
        return StartGameFlow();
    const auto player = introVideoPlayer.Lock();
    if (!player)
    {
        // Nothing can play, so the intro stays due for the next launch.
        Runtime::Log::Error("GameLaunchManager: no intro video player to play the intro video with.");
        return StartGameFlow();
    }
    Runtime::Log::Error("First launch detected. Playing intro video.");
    // Shown before the clip is ready, so the container is already visible while the player
    // prepares.
    if (const auto container = videoUIContainer.Lock())
        container->SetActive(true);
    player->Prepare();
    // Connected once only: with two sets of handlers, one end of the clip would run Finish twice.
    // Finish disconnects them, so a later call connects anew.
    if (!m_prepared.IsConnected())
    {
        m_prepared = player->prepareCompleted.Connect([](Runtime::VideoPlayer& video) {
            Runtime::Log::Info("Video prepared. Starting playback.");
            video.Play();
        });
        m_endReached = player->loopPointReached.Connect([this](Runtime::VideoPlayer&) {
            Runtime::Log::Info("Intro video finished.");
            Finish();
        });
        // An error ends the intro just as its normal end does, because the game would otherwise
        // stay stopped at time scale 0.
        m_error = player->errorReceived.Connect([this](Runtime::VideoPlayer&, const std::string& message) {
            Runtime::Log::Error("Video Error: " + message + ". Skipping video.");
            Finish();
        });
        // A player destroyed mid-clip never reaches its end: the game must not stay stopped at time scale 0.
        m_destroyed = player->destroyed.Connect([this](Runtime::VideoPlayer&) {
            // Before the intro is under way there is nothing to end, and without an application
            // there is no clock or preferences for Finish to use.
            if (!m_playing || !Runtime::Application::Exists())
                return;
            Runtime::Log::Error("Intro video player destroyed while playing. Skipping video.");
            Finish();
        });
    }
    auto& clock = Runtime::Application::Current().GetClock();
    _originalTimeScale = static_cast<float>(clock.TimeScale());
    clock.SetTimeScale(0);
    Runtime::Log::Info("Time scale set to 0 for the intro video (was " + Base::ToText(_originalTimeScale) + ").");
    // True from here on, also while the clip is still preparing, which lets SkipVideo end the
    // intro at that stage too.
    m_playing = true;
}

void Pelloran_SDK_Manager::SkipVideo()
{
    // The scene's component is the one bound to the button; the video is the process-wide instance's.
    auto& owner = Instance();
    // Passed on at most once, because in the second call the owner is this object. Without this
    // step the scene's component would test its own m_playing, which the running intro does not
    // set.
    if (&owner != this)
        return owner.SkipVideo();
    Runtime::Log::Error("Intro video skipped.");
    if (const auto player = introVideoPlayer.Lock())
        player->Stop();
    // Once the intro has ended, another press does no more than stop the player; the preferences
    // are not written again.
    if (m_playing)
        Finish();
}

// The one way out of a started intro, whether it came to its end, failed, lost its player or was
// skipped. The flag is cleared first, so that the destroyed handler and SkipVideo find the intro
// already over.
void Pelloran_SDK_Manager::Finish()
{
    m_playing = false;
    auto& clock = Runtime::Application::Current().GetClock();
    clock.SetTimeScale(1);
    Runtime::Log::Info("Time scale is now " + Base::ToText(clock.TimeScale()) + ".");
    DetachHandlers();
    if (const auto container = videoUIContainer.Lock())
        container->SetActive(false);
    auto& preferences = Runtime::Application::Current().GetPreferences();
    // Written whatever ended the intro, so a failed or skipped one counts as shown too. A launch
    // that found no player does not come through here and leaves the key as it was.
    preferences.SetInt(HasLaunchedOnceKey, 1);
    preferences.Save();
    StartGameFlow();
}

// PlayStartVideo also comes here directly when there is no intro to play, so the time scale and
// the container are set here as well, although Finish has already done both.
void Pelloran_SDK_Manager::StartGameFlow()
{
    Runtime::Log::Info("Starting main game flow.");
    Runtime::Application::Current().GetClock().SetTimeScale(1);
    if (const auto container = videoUIContainer.Lock())
        container->SetActive(false);
}

// Also resets the test in PlayStartVideo, which takes a connected m_prepared to mean that all four
// handlers are attached.
void Pelloran_SDK_Manager::DetachHandlers()
{
    m_prepared.Disconnect();
    m_endReached.Disconnect();
    m_error.Disconnect();
    m_destroyed.Disconnect();
}

} // namespace Game

#pragma once

#include "base/Event.h"
#include "runtime/device/AndroidBridge.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

#include <memory>
#include <optional>
#include <string>

namespace Runtime
{
class SceneObject;
class VideoPlayer;
} // namespace Runtime

namespace Game
{

struct AfEventBean;
struct GameEvenBean;
struct PlayBean;

/// The only code that talks to the publisher's SDK. The SDK manager calls the process-wide `Instance`; the component
/// that scene data puts on "MAIN_SETTING" receives the SDK's JSON replies ("SdkCallBack") and hands payments and
/// rewarded videos to the SDK manager. It also plays the intro video on the first launch.
class Pelloran_SDK_Manager : public Runtime::Component
{
public:
    static constexpr const char* HasLaunchedOnceKey = "HasLaunchedOnce";

    /// The process-wide instance; it belongs to no scene object.
    static Pelloran_SDK_Manager& Instance();
    /// The publisher's id for a game product id; none for an id the table lacks.
    static std::optional<std::string> GetPelloranKxId(const std::optional<std::string>& originalProductId);

    void init();
    void login();
    void afEvent(const AfEventBean& bean);
    void gameEvent(const GameEvenBean& bean);
    void gamePlay(PlayBean bean);
    void queryRewarded();
    void queryInterstitial();
    void showRewarded();
    void showInterstitial();
    void CloseSpl();

    bool IsOnceLanch() const;
    /// Plays the intro on the first launch, else goes straight on to the game flow.
    void PlayStartVideo();
    /// Ends the intro that the process-wide instance plays, also one still preparing.
    void SkipVideo();
    /// One reply of the SDK. A reply that cannot be read is logged and dropped.
    void SdkCallBack(const std::string& jsonString);

    Runtime::Ref<Runtime::VideoPlayer> introVideoPlayer;
    Runtime::Ref<Runtime::SceneObject> videoUIContainer;
    Runtime::Ref<Runtime::SceneObject> skipButton;

protected:
    void Awake() override;
    void OnDestroy() override;
    bool OnMessage(std::string_view method, std::string_view text) override;

private:
    void Call(const char* method, const std::string& tag, std::optional<std::string> json = std::nullopt);
    void Finish();
    void StartGameFlow();
    void DetachHandlers();

    std::shared_ptr<Runtime::Android::JavaObject> m_apiInstance;
    float _originalTimeScale = 1;
    bool m_playing = false;
    Base::Connection m_prepared;
    Base::Connection m_endReached;
    Base::Connection m_error;
    Base::Connection m_destroyed;
};

} // namespace Game

#pragma once

#include "base/Event.h"
#include "base/Object.h"
#include "vantor/core/Listed.h"
#include "vantor/messaging/HashedString.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantor
{

/// The advertising SDK that served a showing; both texts are none in an empty value.
struct SdkInfo : Base::Object
{
    SdkInfo() = default;
    SdkInfo(std::optional<std::string> sdkName, std::optional<std::string> sdkVersion)
        : sdkName(std::move(sdkName)), sdkVersion(std::move(sdkVersion))
    {}
    SdkInfo(const SdkInfo& other) : Base::Object(other), sdkName(other.sdkName), sdkVersion(other.sdkVersion) {}
    SdkInfo& operator=(const SdkInfo& other)
    {
        sdkName = other.sdkName;
        sdkVersion = other.sdkVersion;
        return *this;
    }

    std::optional<std::string> sdkName;
    std::optional<std::string> sdkVersion;
};

struct RewardedVideoResponse;
struct InterstitialResponse;

/// One showing of a rewarded video, owned by its caller; it travels inside its response.
struct RewardedVideoRequest : Base::Object
{
    std::string placementID;
    std::string analyticsOrigin;
    std::string analyticsReason;
    /// May be empty.
    std::function<void(const std::shared_ptr<RewardedVideoResponse>&)> callback;
};

struct RewardedVideoResponse : Base::Object
{
    RewardedVideoResponse(bool wasSuccessful, std::shared_ptr<RewardedVideoRequest> request, SdkInfo sdkInfo)
        : wasSuccessful(wasSuccessful), request(std::move(request)), sdkInfo(sdkInfo)
    {}

    bool wasSuccessful = false;
    /// The player clicked the advertisement.
    bool didInteract = false;
    /// The ad network that served it; none until the provider sets it.
    std::optional<std::string> network;
    std::shared_ptr<RewardedVideoRequest> request;
    SdkInfo sdkInfo;
};

struct InterstitialRequest : Base::Object
{
    std::string placementID;
    std::string analyticsOrigin;
    std::string analyticsReason;
    std::function<void(const std::shared_ptr<InterstitialResponse>&)> callback;
};

struct InterstitialResponse : Base::Object
{
    InterstitialResponse(bool wasSuccessful, std::shared_ptr<InterstitialRequest> request, SdkInfo sdkInfo)
        : wasSuccessful(wasSuccessful), request(std::move(request)), sdkInfo(sdkInfo)
    {}

    bool wasSuccessful = false;
    bool didInteract = false;
    std::optional<std::string> network;
    std::shared_ptr<InterstitialRequest> request;
    SdkInfo sdkInfo;
};

struct OfferwallRequest : Base::Object
{
    std::string placementID;
    std::string analyticsContext;
};

/// The new number of credits.
using OfferwallCreditsEarned = Base::Event<int>;

class IRewardedVideoProvider
{
public:
    virtual ~IRewardedVideoProvider() = default;
    virtual bool isRewardedVideoAvailable() const = 0;
    /// Answers through the request's callback, and dispatches the opened and closed messages.
    virtual void ShowRewardedVideo(const std::shared_ptr<RewardedVideoRequest>& request) = 0;
};

class IOfferwallProvider
{
public:
    virtual ~IOfferwallProvider() = default;
    virtual bool isOfferwallAvailable() const = 0;
    virtual OfferwallCreditsEarned& onOfferwallCreditsEarned() = 0;
    virtual void ShowOfferwall(const std::shared_ptr<OfferwallRequest>& request) = 0;
};

class IInterstitialProvider
{
public:
    virtual ~IInterstitialProvider() = default;
    virtual bool isInterstitialAvailable() const = 0;
    virtual void ShowInterstitial(const std::shared_ptr<InterstitialRequest>& request) = 0;
};

/// The process-wide registry of advertisement providers, one list a kind in registration order. A showing goes to the
/// first provider of its kind that is ready, asked afresh each time. Components that provide advertisements leave it
/// when they are destroyed. Main thread only.
class AdvertisementService
{
public:
    static inline const HashedString MESSAGE_REWARDED_VIDEO_OPENED{"vantor:rewardedVideoOpened"};
    static inline const HashedString MESSAGE_REWARDED_VIDEO_CLOSED{"vantor:rewardedVideoClosed"};
    static inline const HashedString MESSAGE_REWARDED_VIDEO_AVAILABILITY_CHANGED{
        "vantor:rewardedVideoAvailabilityChanged"};
    static inline const HashedString MESSAGE_OFFERWALL_OPENED{"vantor:offerwallOpened"};
    static inline const HashedString MESSAGE_OFFERWALL_CLOSED{"vantor:offerwallClosed"};
    static inline const HashedString MESSAGE_OFFERWALL_AVAILABILITY_CHANGED{"vantor:offerwallAvailabilityChanged"};
    static inline const HashedString MESSAGE_INTERSTITIAL_OPENED{"vantor:interstitialOpened"};
    static inline const HashedString MESSAGE_INTERSTITIAL_CLOSED{"vantor:interstitialClosed"};
    static inline const HashedString MESSAGE_INTERSTITIAL_AVAILABILITY_CHANGED{
        "vantor:interstitialAvailabilityChanged"};
    static inline const HashedString PARAM_REQUEST{"request"};
    static inline const HashedString PARAM_RESPONSE{"response"};
    static inline const HashedString PARAM_SDK_INFO{"sdkInfo"};
    static inline const HashedString PARAM_NETWORK{"network"};

    /// Lists the object under every kind that it provides, once more for each call.
    static void AddProvider(Base::Object& provider);
    /// Takes the first listing of the object out of each kind's list.
    static void RemoveProvider(Base::Object& provider);
    /// Empties the lists and drops the subscribers of the credits event.
    static void ResetService();

    static bool isRewardedVideoAvailable();
    static bool isOfferwallAvailable();
    static bool isInterstitialAvailable();

    /// With no provider ready, the callback hears an unsuccessful response at once and the error is logged.
    static void ShowRewardedVideo(const std::shared_ptr<RewardedVideoRequest>& request);
    static void ShowInterstitial(const std::shared_ptr<InterstitialRequest>& request);
    static void ShowOfferwall(const std::shared_ptr<OfferwallRequest>& request);

    /// Raised when any listed offerwall provider reports credits.
    static OfferwallCreditsEarned& onOfferwallCreditsEarned();

    static const std::vector<Listed<IRewardedVideoProvider>>& rewardedVideoProviders();
    static const std::vector<Listed<IOfferwallProvider>>& offerwallProviders();
    static const std::vector<Listed<IInterstitialProvider>>& interstitialProviders();
};

} // namespace Vantor

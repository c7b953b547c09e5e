/*
 * Keeps one list of providers for each kind of advertisement and passes each showing to the first
 * provider that reports itself ready. All state sits in a single `State` object reached through
 * `Service()`. Offerwall providers also get a handler that feeds their credits into the service's
 * own event, so adding, removing and resetting must keep lists and handlers in step.
 */
#include "vantor/advertisement/AdvertisementService.h"

#include "runtime/io/Log.h"

#include <algorithm>

namespace Vantor
{

namespace
{

struct State
{
    std::vector<Listed<IRewardedVideoProvider>> rewardedVideoProviders;
    std::vector<Listed<IOfferwallProvider>> offerwallProviders;
    std::vector<Listed<IInterstitialProvider>> interstitialProviders;
    OfferwallCreditsEarned creditsEarned;
};

State& Service()
{
    // Created on first use, so providers may be added however early their code runs.
    static State state;
    return state;
}

// The key under which the registry's forwarding handler sits on a provider's credits event.
const void* ForwardingKey()
{
    // The address of the state is unique and stays the same for the whole run, so the handler
    // added under it can be found again for removal.
    return &Service();
}

template <class T>
void RemoveFirst(std::vector<Listed<T>>& list, const T* provider)
{
    // Compares addresses and stops at the first match; a provider listed twice stays listed once.
    // No match leaves the list as it was.
    const auto found = std::find_if(list.begin(), list.end(), [&](auto& listed) { return listed.target == provider; });
    if (found != list.end())
        list.erase(found);
}

// With three held providers of which the second and third are ready, the second is returned. A
// listing whose `IsHeld()` is false is passed over without touching its target.
template <class T, class Ready>
T* FirstReady(const std::vector<Listed<T>>& list, Ready ready)
{
    // A copy: a provider's availability query may change the registry.
    for (const auto& listed : std::vector(list))
        if (listed.IsHeld() && ready(*listed.target))
            return listed.target;
    return nullptr;
}

} // namespace

// The casts find out which kinds the object provides, so one object may enter several lists. An
// object of none of the three kinds changes nothing.
void AdvertisementService::AddProvider(Base::Object& provider)
{
    auto& state = Service();
    if (auto* rewarded = dynamic_cast<IRewardedVideoProvider*>(&provider))
        state.rewardedVideoProviders.push_back(Listed<IRewardedVideoProvider>::Of(*rewarded));
    if (auto* offerwall = dynamic_cast<IOfferwallProvider*>(&provider))
    {
        state.offerwallProviders.push_back(Listed<IOfferwallProvider>::Of(*offerwall));
        // The handler captures nothing and looks the state up when credits arrive. Each listing
        // adds one more handler.
        offerwall->onOfferwallCreditsEarned().Add(ForwardingKey(),
                                                  [](int newCredits) { Service().creditsEarned.Raise(newCredits); });
    }
    if (auto* interstitial = dynamic_cast<IInterstitialProvider*>(&provider))
        state.interstitialProviders.push_back(Listed<IInterstitialProvider>::Of(*interstitial));
}

void AdvertisementService::RemoveProvider(Base::Object& provider)
{
    auto& state = Service();
    RemoveFirst(state.rewardedVideoProviders, dynamic_cast<IRewardedVideoProvider*>(&provider));
    RemoveFirst(state.interstitialProviders, dynamic_cast<IInterstitialProvider*>(&provider));
    // The listing and its handler go together; a handler left behind would keep passing on credits
    // of a provider that is no longer listed.
    if (auto* offerwall = dynamic_cast<IOfferwallProvider*>(&provider))
    {
        RemoveFirst(state.offerwallProviders, static_cast<const IOfferwallProvider*>(offerwall));
        offerwall->onOfferwallCreditsEarned().Remove(ForwardingKey());
    }
}

void AdvertisementService::ResetService()
{
    auto& state = Service();
    // The forwarding handlers go with the lists: one left on a provider that is added again would pass each of its
    // credits on twice. One handler for each time a provider was listed.
    for (const auto& listed : state.offerwallProviders)
        if (listed.IsHeld())
            listed.target->onOfferwallCreditsEarned().Remove(ForwardingKey());
    // Cleared after the loop above, which needs the offerwall list to find the handlers.
    state.rewardedVideoProviders.clear();
    state.offerwallProviders.clear();
    state.interstitialProviders.clear();
    state.creditsEarned.Clear();
}

bool AdvertisementService::isRewardedVideoAvailable()
{
    // The pointer turns into the answer: null, when no provider is ready, becomes false.
    return FirstReady(Service().rewardedVideoProviders, [](auto& p) { return p.isRewardedVideoAvailable(); });
}

bool AdvertisementService::isOfferwallAvailable()
{
    return FirstReady(Service().offerwallProviders, [](auto& p) { return p.isOfferwallAvailable(); });
}

bool AdvertisementService::isInterstitialAvailable()
{
    return FirstReady(Service().interstitialProviders, [](auto& p) { return p.isInterstitialAvailable(); });
}

void AdvertisementService::ShowRewardedVideo(const std::shared_ptr<RewardedVideoRequest>& request)
{
    // Readiness is asked again here, so an earlier `isRewardedVideoAvailable()` does not guarantee
    // a showing.
    if (auto* provider =
            FirstReady(Service().rewardedVideoProviders, [](auto& p) { return p.isRewardedVideoAvailable(); }))
    {
        provider->ShowRewardedVideo(request);
        return;
    }
    // A null request or an empty callback is accepted. Otherwise the callback runs before this
    // function returns, with `wasSuccessful` false and an empty `SdkInfo`.
    if (request && request->callback)
        request->callback(std::make_shared<RewardedVideoResponse>(false, request, SdkInfo()));
    Runtime::Log::Error("[AdvertisementService] Could not show rewarded video because none of the providers are ready");
}

void AdvertisementService::ShowInterstitial(const std::shared_ptr<InterstitialRequest>& request)
{
    if (auto* provider =
            FirstReady(Service().interstitialProviders, [](auto& p) { return p.isInterstitialAvailable(); }))
    {
        provider->ShowInterstitial(request);
        return;
    }
    // The failed response carries the request back, so the callback can tell which showing it
    // belongs to.
    if (request && request->callback)
        request->callback(std::make_shared<InterstitialResponse>(false, request, SdkInfo()));
    Runtime::Log::Error("[AdvertisementService] Could not show interstitial because none of the providers are ready");
}

void AdvertisementService::ShowOfferwall(const std::shared_ptr<OfferwallRequest>& request)
{
    if (auto* provider = FirstReady(Service().offerwallProviders, [](auto& p) { return p.isOfferwallAvailable(); }))
    {
        provider->ShowOfferwall(request);
        return;
    }
    // An `OfferwallRequest` has no callback, so the log is the one sign of failure here.
    Runtime::Log::Error("[AdvertisementService] Could not show offerwall because none of the providers are ready");
}

OfferwallCreditsEarned& AdvertisementService::onOfferwallCreditsEarned()
{
    return Service().creditsEarned;
}

// Gives the live list, not a copy. Adding or removing a provider while iterating over it can
// invalidate the iterators; `FirstReady` copies the list for that reason.
const std::vector<Listed<IRewardedVideoProvider>>& AdvertisementService::rewardedVideoProviders()
{
    return Service().rewardedVideoProviders;
}

const std::vector<Listed<IOfferwallProvider>>& AdvertisementService::offerwallProviders()
{
    return Service().offerwallProviders;
}

const std::vector<Listed<IInterstitialProvider>>& AdvertisementService::interstitialProviders()
{
    return Service().interstitialProviders;
}

} // namespace Vantor

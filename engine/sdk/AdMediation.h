// The outside ad-mediation SDK: started with an app key, it loads and shows full-screen interstitials,
// offers rewarded videos that it keeps loaded by itself, and loads, displays and hides a banner. It reports
// every result as an event, on the main thread, in the order a caller subscribed. Interface and the event
// list; the local backend that draws test ads is LocalAdMediation.h, the test double FakeAdMediation.h.
// Depends on engine/ui's Signal.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Signal.h"

namespace engine::sdk {

struct AdError {
    int code = 0;
    std::string description;
};

// What a rewarded video grants.
struct AdPlacement {
    std::string name;
    std::string rewardName;
    int rewardAmount = 0;
};

enum class BannerSize { Smart };  // the width of the screen, the height the SDK picks for it
enum class BannerPosition { Bottom, Top };

// The SDK's events. Listeners bound to an owner (the ad controller) are dropped once the owner is gone.
struct AdMediationEvents {
    Signal<const AdError&> rewardedVideoAdShowFailed;
    Signal<> rewardedVideoAdOpened;
    Signal<> rewardedVideoAdClosed;
    Signal<> rewardedVideoAdStarted;
    Signal<> rewardedVideoAdEnded;
    Signal<const AdPlacement&> rewardedVideoAdRewarded;
    Signal<const AdPlacement&> rewardedVideoAdClicked;
    Signal<bool> rewardedVideoAvailabilityChanged;

    Signal<> interstitialAdReady;
    Signal<const AdError&> interstitialAdLoadFailed;
    Signal<> interstitialAdOpened;
    Signal<> interstitialAdClosed;
    Signal<> interstitialAdShowSucceeded;
    Signal<const AdError&> interstitialAdShowFailed;
    Signal<> interstitialAdClicked;

    Signal<> bannerAdLoaded;
    Signal<const AdError&> bannerAdLoadFailed;
    Signal<> bannerAdClicked;
};

class AdMediation {
public:
    virtual ~AdMediation() = default;

    AdMediationEvents& Events() { return _events; }

    // The device's advertising id; empty when it has none.
    virtual std::string AdvertiserId() = 0;
    virtual void SetUserId(std::string_view userId) = 0;
    // The app key identifies the game at the mediation service; implementations never log it.
    virtual void Init(std::string_view appKey) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    // May throw.
    virtual void ShowInterstitial(std::string_view placementName) = 0;

    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo() = 0;

    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    // Both may throw.
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;

    virtual void OnApplicationPause(bool paused) = 0;

protected:
    AdMediationEvents _events;
};

}  // namespace engine::sdk

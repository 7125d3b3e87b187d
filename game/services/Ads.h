// The ad controller: the one way the game shows interstitials, rewarded videos and the bottom banner. It
// starts the ad-mediation SDK with the remote configuration's app key (Config's first copy calls Init),
// keeps one interstitial loaded ahead, lets an interstitial show only when the capping rules allow, runs the
// rewarded-video exchange behind the loading overlay and hands the caller one result, and logs each step as
// analytics and attribution events. Failures the player should know of become toasts. Everything runs on
// the main thread: the callers, the SDK's events and the delayed first load.
//
// Callbacks. The caller's action of an interstitial runs once per show: at once when none is shown, or when
// the SDK reports the interstitial shown or failed. A rewarded video's callback runs exactly once with its
// result; it is taken out before it runs, so a callback may ask for the next video.
// Depends on engine/sdk, Config, Profile, SceneManager (the loading overlay), Analytics, Adjust and the
// Android bridge's toasts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/sdk/AdMediation.h"
#include "engine/sequence/Sequence.h"
#include "game/frame/Singleton.h"

namespace Pelorin {

enum class InterstitialState : std::int32_t { NotReady = 0, LoadFailed = 1, Available = 2 };
// The result handed to the caller of a rewarded video: Watched earns the reward, every other value does not.
enum class RewardedVideoState : std::int32_t { Closed = 0, NotReady = 1, Failed = 2, Watched = 3 };

std::string_view RewardedVideoStateName(RewardedVideoState state);

class Ads : public Singleton<Ads> {
public:
    enum class State : std::int32_t { NotInitialized = 0, Initializing = 1, Initialized = 2 };
    using RewardedVideoCallback = std::function<void(RewardedVideoState)>;

    static constexpr float InterstitialLoadDelayTime = 3.0f;
    static constexpr int MAXInterstitialAttempts = 3;
    static constexpr std::string_view NoInternetMessage = "No internet connection. Try again";
    static constexpr std::string_view NoVideoMessage = "No video available at the moment. Try again later";
    static constexpr std::string_view VideoFailedMessage = "Video failed to show. Please retry";
    // The setting that switches the banner on (1); off by default.
    static constexpr std::string_view BannerAllowedSetting = "ads.banner_allowed";

    // Starts the controller and the SDK; only the first call does anything.
    void Init();
    // Shows an interstitial when the capping rules allow and one is loaded; true when the show was started.
    bool ShowInterstitial(std::function<void()> onFinished = {});
    // Shows a rewarded video and reports its result to `callback` (required) once.
    void ShowRewardedVideo(std::string place, RewardedVideoCallback callback);
    bool RewardedVideoReady() const;
    // Asks the SDK for a banner when banners are enabled and none is loaded.
    void LoadBanner();
    // Displays the loaded banner when banners are allowed and may show.
    void ShowBanner();
    void HideBanner();

    bool CanShowInterstitial() const;
    bool InterstitialValid() const;
    bool CanShowBanner() const;
    bool InterstitialAllowed() const { return _interstitialAllowed; }
    bool BannerAllowed() const { return _bannerAllowed; }

    void OnApplicationPause(bool paused) override;

    // Read access for tools and tests.
    State GetState() const { return _state; }
    InterstitialState GetInterstitialState() const { return _interstitialState; }
    int InterstitialAttempts() const { return _nInterstitialAttempts; }
    bool RequestingInterstitial() const { return _requestingInterstitial; }
    bool ShowingInterstitial() const { return _showingInterstitial; }
    bool InterstitialShown() const { return _interstitialShown; }
    bool RewardedVideoPending() const { return static_cast<bool>(_rewardedVideoCallback); }
    bool BannerReady() const { return _isBannerReady; }
    // The controller's clock: real time since the application started.
    static float Clock();

private:
    void InitSDK();
    engine::Sequence LoadInterstitialWithDelay(float waitTime);
    void LoadInterstitial(bool showImediately);
    void RetryInterstitial();
    void ShowReadyInterstitial(std::function<void()> onFinished);
    void RunInterstitialRequestProcessed();
    void OnRewardedVideoFailed();
    void ShowMessage(std::string_view msg);
    void ShowRewardedVideoFailMessage();
    void Subscribe();

    void OnRewardedVideoAdShowFailed(const engine::sdk::AdError& error);
    void OnRewardedVideoAdOpened();
    void OnRewardedVideoAdClosed();
    void OnRewardedVideoAdStarted() {}
    void OnRewardedVideoAdEnded();
    void OnRewardedVideoAdRewarded(const engine::sdk::AdPlacement& placement);
    void OnRewardedVideoAdClicked(const engine::sdk::AdPlacement& placement);
    void OnRewardedVideoAvailabilityChanged(bool available);
    void OnInterstitialAdReady();
    void OnInterstitialAdLoadFailed(const engine::sdk::AdError& error);
    void OnInterstitialAdOpened() {}
    void OnInterstitialAdClosed();
    void OnInterstitialAdShowSucceeded();
    void OnInterstitialAdShowFailed(const engine::sdk::AdError& error);
    void OnInterstitialAdClicked();
    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent(const engine::sdk::AdError& error);
    void BannerAdClickedEvent();

    int _nInterstitialAttempts = 0;
    bool _interstitialShown = false;
    bool _showingInterstitial = false;
    bool _requestingInterstitial = false;
    float _lastInterstitialShowTime = 0;
    float _lastRewardedVideoShowTime = 0;
    int _nPlaysUntilLastAd = 0;
    InterstitialState _interstitialState = InterstitialState::NotReady;
    bool _interstitialAllowed = true;
    bool _bannerAllowed = false;
    State _state = State::NotInitialized;
    RewardedVideoCallback _rewardedVideoCallback;
    RewardedVideoState _rewardedVideoState = RewardedVideoState::Closed;
    std::string _rewardedVideoTriggerPlace;
    std::function<void()> _onIntersitialRequestProcessed;
    bool _isBannerReady = false;
};

}  // namespace Pelorin

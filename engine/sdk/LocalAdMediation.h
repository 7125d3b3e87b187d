// The local ad-mediation backend: test ads that the game draws itself (TestAdScreen.h). After Init it keeps a
// rewarded video loaded, loads interstitials and a banner when asked, and shows them as panels that a
// person can watch, skip or click. Every result arrives as the SDK's events, in a later frame, never inside
// the call that caused it. Settings, read at each load or show: "ads.latency" (seconds of real time a load
// takes, default 0.5), "ads.fill" (the share of loads that get an ad, 0 to 1, default 1, spread evenly:
// with 0.5 every second load fills), "ads.load_fail" and "ads.show_fail" (1: every load or show fails); and
// the network's reachability (no network, no ads). Depends on engine/core, engine/ui and Reachability.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/TestAdScreen.h"

namespace engine::sdk {

class LocalAdMediation final : public AdMediation {
public:
    // How long the test ads run, in seconds of real time.
    static constexpr float InterstitialSeconds = 3.0f;
    static constexpr float RewardedSeconds = 5.0f;
    // The next try after a rewarded video failed to load.
    static constexpr double RewardedRetrySeconds = 5.0;

    // Error codes, as mediation SDKs report them.
    static constexpr int NotInitializedCode = 508;
    static constexpr int NoFillCode = 509;
    static constexpr int LoadFailedCode = 510;
    static constexpr int NoInternetCode = 520;
    static constexpr int NoAdToShowCode = 1022;
    static constexpr int ShowFailedCode = 1023;
    static constexpr int AlreadyShowingCode = 1036;

    ~LocalAdMediation() override;

    std::string AdvertiserId() override;
    void SetUserId(std::string_view userId) override { _userId = std::string(userId); }
    void Init(std::string_view appKey) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() override { return _interstitialReady; }
    void ShowInterstitial(std::string_view placementName) override;
    bool IsRewardedVideoAvailable() override { return _rewardedAvailable; }
    void ShowRewardedVideo() override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void OnApplicationPause(bool paused) override;

    // The screen with the test ads, once Init or a load made it; nullptr before.
    TestAdScreen* Screen() const { return _screen.Get(); }
    const std::string& UserId() const { return _userId; }

private:
    struct Timer {
        double remaining;
        std::function<void()> fire;
    };
    // Runs `fire` from the frame loop once `seconds` of real time have passed (0: in the next frame).
    void After(double seconds, std::function<void()> fire);
    void Tick(float dt);
    TestAdScreen* EnsureScreen();
    // Decides a load now: nothing for a fill, else why it failed.
    std::optional<AdError> LoadFailure();
    static double Latency();
    void LoadRewardedVideo();

    bool _initialized = false;
    bool _paused = false;
    bool _interstitialLoading = false;
    bool _interstitialReady = false;
    bool _rewardedLoading = false;
    bool _rewardedAvailable = false;
    bool _bannerLoading = false;
    bool _bannerLoaded = false;
    bool _bannerShown = false;
    double _fillCredit = 0;
    std::string _userId;
    std::vector<Timer> _timers;
    Ref<TestAdScreen> _screen;
};

}  // namespace engine::sdk

/*
 * Simulates an ad service with timers and a few state flags. A load or show queues a callback
 * through After; the test screen's ticker drives Tick, which fires the due callbacks, and these
 * update the flags and raise the events. LoadFailure decides the outcome of all three kinds of
 * load. The screen is made on demand and can be absent, so pause and banner state are kept here
 * and copied to a new screen.
 */
#include "engine/sdk/LocalAdMediation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/sdk/Sdk.h"

namespace engine::sdk {

LocalAdMediation::~LocalAdMediation() {
    if (TestAdScreen* screen = _screen.Get()) {
        // The screen's ticker and callbacks capture this backend, so they are detached before the
        // object is handed to Destroy.
        screen->Detach();
        Destroy(screen->gameObject());
    }
}

std::string LocalAdMediation::AdvertiserId() {
    return Settings::Get("sdk.advertising_id", "");
}

TestAdScreen* LocalAdMediation::EnsureScreen() {
    if (_screen) return _screen.Get();
    // Without a world there is no screen, and the show methods turn the null into NoAdToShowCode.
    if (!World::CurrentOrNull()) return nullptr;
    GameObject& go = GameObject::Create("Test ads (local ad backend)");
    DontDestroyOnLoad(go);
    TestAdScreen& screen = go.AddComponent<TestAdScreen>();
    screen.SetTicker([this](float dt) { Tick(dt); });
    screen.SetBannerClicked([this] { _events.bannerAdClicked.Invoke(); });
    // Pause and banner display may have been set while no screen existed, so a new one takes over
    // both.
    screen.SetPaused(_paused);
    screen.SetBannerVisible(_bannerShown);
    _screen = &screen;
    return &screen;
}

void LocalAdMediation::After(double seconds, std::function<void()> fire) {
    // Timers advance only through the screen's ticker. If no screen can be made, the timer still
    // queues and waits until a later call makes one.
    EnsureScreen();
    _timers.push_back({std::max(0.0, seconds), std::move(fire)});
}

void LocalAdMediation::Tick(float dt) {
    // Time stands still during a pause: a load with 0.3 seconds left still has 0.3 afterwards.
    if (_paused) return;
    // Due timers are taken out before any fires: a listener may start new ones, which wait for later frames.
    std::vector<Timer> due;
    for (auto it = _timers.begin(); it != _timers.end();) {
        it->remaining -= dt;
        // A timer of 0 seconds is due at the next tick, even when dt is 0. Timers due in the same
        // tick fire in the order they were added.
        if (it->remaining <= 0) {
            due.push_back(std::move(*it));
            it = _timers.erase(it);
        } else {
            ++it;
        }
    }
    for (Timer& t : due)
        t.fire();
}

double LocalAdMediation::Latency() {
    return std::max(0.0, Settings::GetDouble("ads.latency", 0.5, 0.0));
}

std::optional<AdError> LocalAdMediation::LoadFailure() {
    // These checks come before the fill credit, so a load that fails here neither earns nor spends
    // any.
    if (!_initialized) return AdError{NotInitializedCode, "the SDK is not initialised"};
    if (!Sdk::Network().Reachable()) return AdError{NoInternetCode, "no internet connection"};
    if (Settings::GetInt("ads.load_fail", 0, 0, 1) == 1)
        return AdError{LoadFailedCode, "load failed (ads.load_fail)"};
    const double fill = std::clamp(Settings::GetDouble("ads.fill", 1.0, 0.0, 1.0), 0.0, 1.0);
    // Each load earns the fill share and a filled one costs 1. With 0.4 the credit runs 0.4, 0.8,
    // 1.2: the third load fills and leaves 0.2, then 0.6 and 1.0 make the fifth fill. The credit
    // is shared by rewarded videos, interstitials and banners.
    _fillCredit += fill;
    // The small tolerance absorbs rounding: ten additions of 0.1 end just below 1.0 and must still
    // count as a fill.
    if (_fillCredit + 1e-9 < 1.0) return AdError{NoFillCode, "no fill"};
    _fillCredit -= 1.0;
    return std::nullopt;
}

void LocalAdMediation::Init(std::string_view appKey) {
    (void)appKey;  // identifies the game at a real service; never logged
    // A repeated call changes nothing, so the rewarded-video cycle is started once.
    if (_initialized) return;
    _initialized = true;
    Log::Info("[ads] test ads from the local backend");
    EnsureScreen();
    LoadRewardedVideo();
}

void LocalAdMediation::LoadRewardedVideo() {
    // Keeps at most one load running and one video in stock.
    if (_rewardedLoading || _rewardedAvailable) return;
    _rewardedLoading = true;
    After(Latency(), [this] {
        _rewardedLoading = false;
        // Decided when the latency has passed, not when the load began, so the network state and
        // settings of that moment count.
        if (LoadFailure()) {
            // The SDK keeps trying by itself; availability stays false meanwhile.
            After(RewardedRetrySeconds, [this] { LoadRewardedVideo(); });
            return;
        }
        // Set before the event, so a listener that asks for availability gets true.
        _rewardedAvailable = true;
        _events.rewardedVideoAvailabilityChanged.Invoke(true);
    });
}

void LocalAdMediation::LoadInterstitial() {
    // Calls during a load are merged into it and share its one result event. An interstitial that
    // is already ready does not stop a new load, and if that load fails the ready one is given up.
    if (_interstitialLoading) return;
    _interstitialLoading = true;
    After(Latency(), [this] {
        _interstitialLoading = false;
        if (auto failure = LoadFailure()) {
            _interstitialReady = false;
            _events.interstitialAdLoadFailed.Invoke(*failure);
            return;
        }
        _interstitialReady = true;
        _events.interstitialAdReady.Invoke();
    });
}

void LocalAdMediation::ShowInterstitial(std::string_view placementName) {
    (void)placementName;
    TestAdScreen* screen = EnsureScreen();
    std::optional<AdError> failure;
    if (!_interstitialReady || !screen)
        failure = AdError{NoAdToShowCode, "no interstitial to show"};
    else if (screen->PanelFormat() != TestAdScreen::Format::None)
        failure = AdError{AlreadyShowingCode, "an ad is already showing"};
    else if (Settings::GetInt("ads.show_fail", 0, 0, 1) == 1)
        failure = AdError{ShowFailedCode, "show failed (ads.show_fail)"};
    // A refused show leaves _interstitialReady as it was, so an ad that is loaded can still be
    // shown later.
    if (failure) {
        After(0, [this, error = *failure] { _events.interstitialAdShowFailed.Invoke(error); });
        return;
    }
    // The ad is used up here; the next show needs another LoadInterstitial.
    _interstitialReady = false;
    TestAdScreen::PanelCallbacks callbacks;
    callbacks.clicked = [this] { _events.interstitialAdClicked.Invoke(); };
    callbacks.closed = [this] { _events.interstitialAdClosed.Invoke(); };
    screen->ShowPanel(TestAdScreen::Format::Interstitial, InterstitialSeconds, std::move(callbacks));
    After(0, [this] {
        _events.interstitialAdOpened.Invoke();
        _events.interstitialAdShowSucceeded.Invoke();
    });
}

void LocalAdMediation::ShowRewardedVideo() {
    TestAdScreen* screen = EnsureScreen();
    std::optional<AdError> failure;
    if (!_rewardedAvailable || !screen)
        failure = AdError{NoAdToShowCode, "no rewarded video to show"};
    else if (screen->PanelFormat() != TestAdScreen::Format::None)
        failure = AdError{AlreadyShowingCode, "an ad is already showing"};
    else if (Settings::GetInt("ads.show_fail", 0, 0, 1) == 1)
        failure = AdError{ShowFailedCode, "show failed (ads.show_fail)"};
    if (failure) {
        After(0, [this, error = *failure] { _events.rewardedVideoAdShowFailed.Invoke(error); });
        return;
    }
    _rewardedAvailable = false;
    const AdPlacement placement{"DefaultRewardedVideo", "Virtual Item", 1};
    TestAdScreen::PanelCallbacks callbacks;
    callbacks.clicked = [this, placement] { _events.rewardedVideoAdClicked.Invoke(placement); };
    // The reward hangs on `ended`, not on `closed`: a panel that closes without ending grants
    // nothing.
    callbacks.ended = [this, placement] {
        _events.rewardedVideoAdEnded.Invoke();
        _events.rewardedVideoAdRewarded.Invoke(placement);
    };
    callbacks.closed = [this] {
        _events.rewardedVideoAdClosed.Invoke();
        // Availability has been false since the show began, so the guard in LoadRewardedVideo lets
        // this refill through.
        LoadRewardedVideo();
    };
    screen->ShowPanel(TestAdScreen::Format::Rewarded, RewardedSeconds, std::move(callbacks));
    After(0, [this] {
        _events.rewardedVideoAvailabilityChanged.Invoke(false);
        _events.rewardedVideoAdOpened.Invoke();
        _events.rewardedVideoAdStarted.Invoke();
    });
}

void LocalAdMediation::LoadBanner(BannerSize, BannerPosition) {
    if (_bannerLoading) return;
    _bannerLoading = true;
    After(Latency(), [this] {
        _bannerLoading = false;
        if (auto failure = LoadFailure()) {
            // A failed reload blocks later DisplayBanner calls but does not hide a banner that is
            // already on screen.
            _bannerLoaded = false;
            _events.bannerAdLoadFailed.Invoke(*failure);
            return;
        }
        _bannerLoaded = true;
        _events.bannerAdLoaded.Invoke();
    });
}

void LocalAdMediation::DisplayBanner() {
    if (!_bannerLoaded) return;  // as the SDK does: nothing to display yet
    _bannerShown = true;
    if (TestAdScreen* screen = EnsureScreen()) screen->SetBannerVisible(true);
}

void LocalAdMediation::HideBanner() {
    _bannerShown = false;
    // Uses Get, not EnsureScreen: hiding needs no new screen, and one made later reads
    // _bannerShown.
    if (TestAdScreen* screen = _screen.Get()) screen->SetBannerVisible(false);
}

void LocalAdMediation::OnApplicationPause(bool paused) {
    _paused = paused;
    if (TestAdScreen* screen = _screen.Get()) screen->SetPaused(paused);
}

}  // namespace engine::sdk

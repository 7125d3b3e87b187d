/*
 * Drives interstitials, rewarded videos and the banner over one mediation SDK, each moved on by
 * the SDK's events. Init comes first: it connects the handlers, starts the SDK and schedules the
 * first interstitial load. An interstitial goes from loading to ready to shown, and its closing
 * starts the next load, with a limited number of retries on failure. A rewarded video keeps its
 * callback stored from the accepted request until a closed or failed event takes it out. A banner
 * tries to display itself as soon as it has loaded. The capping test reads the flags, show times
 * and play count that the handlers update.
 */
#include "game/services/Ads.h"

#include <cassert>
#include <exception>
#include <utility>

#include "engine/android/Toast.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/sdk/Sdk.h"
#include "game/data/Profile.h"
#include "game/scenes/SceneManager.h"
#include "game/services/Adjust.h"
#include "game/services/Analytics.h"
#include "game/services/Config.h"

namespace Pelorin {

using engine::sdk::AdError;
using engine::sdk::AdMediation;
using engine::sdk::AdPlacement;
using engine::sdk::Sdk;

namespace {

AdMediation& Mediation() {
    return Sdk::AdService();
}

void TraceAd(std::string_view format, std::string_view action) {
    if (engine::Trace::On()) engine::Trace::Event("ad").Str("format", format).Str("action", action);
}

// Sends an analytics event, or nothing while there is no Analytics instance. Diagnostic messages
// go through engine::Log, written with its namespace to keep the two apart.
void Log(std::string_view name) {
    if (Analytics* analytics = Analytics::Instance()) analytics->LogEvent(name);
}
void Log(std::string_view name, std::string_view paramName, std::string_view paramValue) {
    if (Analytics* analytics = Analytics::Instance()) analytics->LogEvent(name, paramName, paramValue);
}

// Without a profile the player counts as not VIP, so ads are not held back on that account.
bool Vip() {
    const Profile* profile = Profile::Instance();
    return profile && profile->Vip();
}
int PlayCount() {
    const Profile* profile = Profile::Instance();
    return profile ? profile->PlayCount() : 0;
}
const Config* Cfg() {
    return Config::Instance();
}

}  // namespace

std::string_view RewardedVideoStateName(RewardedVideoState state) {
    switch (state) {
        case RewardedVideoState::Closed:
            return "Closed";
        case RewardedVideoState::NotReady:
            return "NotReady";
        case RewardedVideoState::Failed:
            return "Failed";
        case RewardedVideoState::Watched:
            return "Watched";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return "?";
}

float Ads::Clock() {
    return static_cast<float>(engine::Time::RealTimeSinceStart());
}

// ---- start-up ----

void Ads::Init() {
    // The state leaves NotInitialized before any other work, so a call made while the start is
    // under way returns here too.
    if (_state != State::NotInitialized) return;
    _state = State::Initializing;
    _bannerAllowed = engine::Settings::GetInt(BannerAllowedSetting, 0, 0, 1) == 1;
    // Both cappings count from this moment. A player who starts with 40 plays and a games limit of
    // 3 reaches it at 43, not at once.
    _nPlaysUntilLastAd = PlayCount();
    _lastInterstitialShowTime = Clock();
    // The handlers are connected before the SDK starts, so events raised during its start are
    // heard.
    Subscribe();
    InitSDK();
}

void Ads::Subscribe() {
    auto& e = Mediation().Events();
    const engine::Object& owner = *this;
    // Bound to the controller: once it is gone the SDK's events reach nothing.
    e.rewardedVideoAdShowFailed.AddListener(owner,
                                            [this](const AdError& err) { OnRewardedVideoAdShowFailed(err); });
    e.rewardedVideoAdOpened.AddListener(owner, [this] { OnRewardedVideoAdOpened(); });
    e.rewardedVideoAdClosed.AddListener(owner, [this] { OnRewardedVideoAdClosed(); });
    e.rewardedVideoAdStarted.AddListener(owner, [this] { OnRewardedVideoAdStarted(); });
    e.rewardedVideoAdEnded.AddListener(owner, [this] { OnRewardedVideoAdEnded(); });
    e.rewardedVideoAdRewarded.AddListener(owner,
                                          [this](const AdPlacement& p) { OnRewardedVideoAdRewarded(p); });
    e.rewardedVideoAdClicked.AddListener(owner,
                                         [this](const AdPlacement& p) { OnRewardedVideoAdClicked(p); });
    e.rewardedVideoAvailabilityChanged.AddListener(owner,
                                                   [this](bool a) { OnRewardedVideoAvailabilityChanged(a); });
    e.interstitialAdReady.AddListener(owner, [this] { OnInterstitialAdReady(); });
    e.interstitialAdLoadFailed.AddListener(owner,
                                           [this](const AdError& err) { OnInterstitialAdLoadFailed(err); });
    e.interstitialAdOpened.AddListener(owner, [this] { OnInterstitialAdOpened(); });
    e.interstitialAdClosed.AddListener(owner, [this] { OnInterstitialAdClosed(); });
    e.interstitialAdShowSucceeded.AddListener(owner, [this] { OnInterstitialAdShowSucceeded(); });
    e.interstitialAdShowFailed.AddListener(owner,
                                           [this](const AdError& err) { OnInterstitialAdShowFailed(err); });
    e.interstitialAdClicked.AddListener(owner, [this] { OnInterstitialAdClicked(); });
    e.bannerAdLoaded.AddListener(owner, [this] { BannerAdLoadedEvent(); });
    e.bannerAdLoadFailed.AddListener(owner, [this](const AdError& err) { BannerAdLoadFailedEvent(err); });
    e.bannerAdClicked.AddListener(owner, [this] { BannerAdClickedEvent(); });
}

void Ads::InitSDK() {
    // The component stays switched on: it has no per-frame step to save, and a switched-off component
    // would no longer hear the application's pause, which the SDK needs.
    AdMediation& sdk = Mediation();
    // Mediation and analytics get the same id, so their records can be matched by user. The
    // mediation SDK gets it before its Init.
    const std::string id = sdk.AdvertiserId();
    sdk.SetUserId(id);
    Sdk::Analytics().SetUserId(id);
    const Config* config = Cfg();
    sdk.Init(config ? config->IronSourceId() : Config::IronSrcID());
    // The first load waits InterstitialLoadDelayTime, but the state becomes Initialized right
    // away, so rewarded videos need not wait for it.
    engine::StartSequence(*this, LoadInterstitialWithDelay(InterstitialLoadDelayTime));
    _state = State::Initialized;
}

engine::Sequence Ads::LoadInterstitialWithDelay(float waitTime) {
    co_await engine::WaitForSeconds{waitTime};
    LoadInterstitial(false);
}

// ---- interstitials ----

void Ads::LoadInterstitial(bool showImediately) {
    // When set, OnInterstitialAdReady shows the ad as soon as it arrives. The callers in this
    // class pass false and only load ahead.
    _showingInterstitial = showImediately;
    _interstitialState = InterstitialState::NotReady;
    // A new load starts a fresh round of attempts.
    _nInterstitialAttempts = 0;
    // Holds CanShowInterstitial at false until the ad is ready or the retries run out.
    _requestingInterstitial = true;
    TraceAd("interstitial", "load");
    Mediation().LoadInterstitial();
}

// Counts a failure and loads again while attempts remain. With a maximum of 3, the first and
// second load failures each start another load and the third gives up. Giving up clears both
// flags, so a later ShowInterstitial can pass the capping test and begin a new round.
void Ads::RetryInterstitial() {
    ++_nInterstitialAttempts;
    if (_nInterstitialAttempts < MAXInterstitialAttempts) {
        TraceAd("interstitial", "load");
        Mediation().LoadInterstitial();
        return;
    }
    _showingInterstitial = false;
    _requestingInterstitial = false;
}

// Tells that no interstitial work is in progress; it does not tell whether one is loaded.
bool Ads::InterstitialValid() const {
    return _state == State::Initialized && !_showingInterstitial && !_requestingInterstitial;
}

// Applies the capping rules only. Whether an ad is loaded is left to ShowInterstitial, which
// starts a load when the rules allow a show but none is ready.
bool Ads::CanShowInterstitial() const {
    if (Vip()) return false;
    if (_state != State::Initialized) return false;
    if (_showingInterstitial || _requestingInterstitial) return false;
    const Config* config = Cfg();
    if (!config) return false;
    const float now = Clock();
    // The last video time starts at 0 and the clock at application start, so this also holds back
    // early interstitials: with a capping of 30 s, none shows in the first 30 s even if no video
    // was watched.
    if (now - _lastRewardedVideoShowTime < config->InterstitialRewardedVideoCappingTime()) return false;
    // The games count overrides the time capping, never the rewarded-video capping above.
    if (PlayCount() - _nPlaysUntilLastAd >= config->GamesForInterstitial()) return true;
    // Before the first shown interstitial the time runs from Init against the first capping;
    // afterwards it runs from the last show against the regular one.
    const float capping =
        _interstitialShown ? config->InterstitialCappingTime() : config->FirstInterstitialCappingTime();
    return now - _lastInterstitialShowTime >= capping;
}

// When no show is attempted, onFinished runs before this returns, so a caller can put its next
// step there without testing the result.
bool Ads::ShowInterstitial(std::function<void()> onFinished) {
    if (!CanShowInterstitial()) {
        if (onFinished) onFinished();
        return false;
    }
    // Logged after the capping test, so the event counts only requests the rules allowed.
    Log("ad_fs_requested");
    // The SDK's own answer decides; _interstitialState only records the last event heard.
    if (Mediation().IsInterstitialReady()) {
        _showingInterstitial = false;
        ShowReadyInterstitial(std::move(onFinished));
        return true;
    }
    // Picks the analytics event that tells why nothing was shown. Available here means the ad was
    // reported ready earlier, but the SDK no longer has it.
    switch (_interstitialState) {
        case InterstitialState::Available:
            Log("ad_fs_ready");
            break;
        case InterstitialState::LoadFailed:
            Log("ad_fs_load_failed");
            break;
        case InterstitialState::NotReady:
            Log("ad_fs_not_ready");
            break;
    }
    LoadInterstitial(false);
    if (onFinished) onFinished();
    return false;
}

void Ads::ShowReadyInterstitial(std::function<void()> onFinished) {
    if (!_interstitialAllowed) {
        if (onFinished) onFinished();
        return;
    }
    // Stored before the SDK is called, because the result may be reported during the call itself.
    _onIntersitialRequestProcessed = std::move(onFinished);
    _showingInterstitial = false;
    // The placement name carries the capping time after "FS", so a different configured capping
    // selects a different placement.
    std::string placement = "FS";
    engine::AppendJsonNumber(placement, Cfg() ? Cfg()->InterstitialCappingTime() : 45.0f);
    TraceAd("interstitial", "show");
    // A throwing SDK must not leave the caller waiting: both handlers run its action, as a failure
    // event would.
    try {
        Mediation().ShowInterstitial(placement);
    } catch (const std::exception& e) {
        engine::Log::Warning("[ads] the interstitial could not be shown: ", e.what());
        RunInterstitialRequestProcessed();
    } catch (...) {
        engine::Log::Warning("[ads] the interstitial could not be shown");
        RunInterstitialRequestProcessed();
    }
}

// The caller's action runs once per show: it is taken out as it runs, so an SDK that reports both a
// success and a failure, or a failure after the call already threw, does not run it again.
void Ads::RunInterstitialRequestProcessed() {
    // The member is already empty while the action runs, so an action that asks for another
    // interstitial can store its own.
    if (auto action = std::exchange(_onIntersitialRequestProcessed, nullptr)) action();
}

void Ads::OnInterstitialAdReady() {
    TraceAd("interstitial", "ready");
    _requestingInterstitial = false;
    _interstitialState = InterstitialState::Available;
    if (_showingInterstitial) ShowReadyInterstitial(std::exchange(_onIntersitialRequestProcessed, nullptr));
}

void Ads::OnInterstitialAdLoadFailed(const AdError&) {
    TraceAd("interstitial", "load_failed");
    // The state stays LoadFailed through the retries, so a request made after the last one logs
    // ad_fs_load_failed.
    _interstitialState = InterstitialState::LoadFailed;
    RetryInterstitial();
}

void Ads::OnInterstitialAdShowSucceeded() {
    TraceAd("interstitial", "shown");
    // The play count and show time are renewed before the caller's action runs, so a request made
    // from that action already meets the new capping.
    _nPlaysUntilLastAd = PlayCount();
    Log("ad_fs_shown");
    Adjust::TrackEvent(Adjust::FsShown());
    _lastInterstitialShowTime = Clock();
    _interstitialShown = true;
    RunInterstitialRequestProcessed();
}

// The recorded play count and show time stay as they were, so a failed show does not begin a new
// capping period.
void Ads::OnInterstitialAdShowFailed(const AdError&) {
    TraceAd("interstitial", "show_failed");
    Log("ad_fs_show_failed");
    RetryInterstitial();
    RunInterstitialRequestProcessed();
}

// Loads the next ad ahead. The caller's action does not wait for the closing; it runs when the
// show is reported.
void Ads::OnInterstitialAdClosed() {
    TraceAd("interstitial", "closed");
    LoadInterstitial(false);
}

void Ads::OnInterstitialAdClicked() {
    TraceAd("interstitial", "clicked");
}

// ---- rewarded videos ----

bool Ads::RewardedVideoReady() const {
    // Availability is asked of the SDK each time; this class keeps no flag for it and makes no
    // load call for videos.
    return _state == State::Initialized && Mediation().IsRewardedVideoAvailable();
}

void Ads::ShowRewardedVideo(std::string place, RewardedVideoCallback callback) {
    assert(callback && "ShowRewardedVideo needs a callback");
    // With assertions compiled out, an empty callback becomes one that does nothing. It must not
    // stay empty, since a stored callback is what marks a video as pending.
    if (!callback) callback = [](RewardedVideoState) {};
    _rewardedVideoTriggerPlace = std::move(place);
    if (_rewardedVideoCallback) {
        // The pending video goes on with its own callback.
        callback(RewardedVideoState::Closed);
        return;
    }
    if (!RewardedVideoReady()) {
        Log("ad_rw_not_available");
        callback(RewardedVideoState::NotReady);
        ShowRewardedVideoFailMessage();
        return;
    }
    Log("ad_rw_clicked", "place", _rewardedVideoTriggerPlace);
    Adjust::TrackEvent(Adjust::RwClicked());
    // Callback and result are set before the SDK is called, so events raised during the call find
    // them. The result starts as Closed, which is what the caller gets if the video closes before
    // it counts as watched.
    _rewardedVideoCallback = std::move(callback);
    _rewardedVideoState = RewardedVideoState::Closed;
    if (SceneManager* manager = SceneManager::Instance()) manager->ShowLoading(true, 0.7f, {});
    if (Mediation().IsRewardedVideoAvailable()) {
        TraceAd("rewarded", "show");
        Mediation().ShowRewardedVideo();
    } else {
        // The video went away since the check above; it will not open, so the caller hears now rather
        // than waiting behind the overlay for an event that never comes.
        OnRewardedVideoFailed();
    }
}

// The ad now covers the game, so the loading overlay can go. The callback stays stored until the
// video closes or fails.
void Ads::OnRewardedVideoAdOpened() {
    TraceAd("rewarded", "shown");
    Log("ad_rw_shown", "place", _rewardedVideoTriggerPlace);
    Adjust::TrackEvent(Adjust::RwShown());
    if (SceneManager* manager = SceneManager::Instance()) manager->HideLoading();
}

// Either this event or the rewarded one marks the video as watched, so one of them is enough. It
// has to come before the closed event, which reports the state as it stands.
void Ads::OnRewardedVideoAdEnded() {
    TraceAd("rewarded", "ended");
    _rewardedVideoState = RewardedVideoState::Watched;
}

void Ads::OnRewardedVideoAdRewarded(const AdPlacement&) {
    TraceAd("rewarded", "rewarded");
    _rewardedVideoState = RewardedVideoState::Watched;
}

void Ads::OnRewardedVideoAdClicked(const AdPlacement&) {
    TraceAd("rewarded", "clicked");
}

void Ads::OnRewardedVideoAvailabilityChanged(bool available) {
    if (available) TraceAd("rewarded", "ready");
}

void Ads::OnRewardedVideoAdClosed() {
    TraceAd("rewarded", "closed");
    // Only a watched video restarts the rewarded-video capping that holds back interstitials; one
    // closed early leaves the time unchanged.
    if (_rewardedVideoState == RewardedVideoState::Watched) {
        _lastRewardedVideoShowTime = Clock();
        Log("ad_rw_watched", "place", _rewardedVideoTriggerPlace);
        Adjust::TrackEvent(Adjust::RwWatched());
    }
    // The overlay is hidden before the callback runs, so a callback that asks for another video
    // can bring it up again.
    if (SceneManager* manager = SceneManager::Instance()) manager->HideLoading();
    if (auto callback = std::exchange(_rewardedVideoCallback, nullptr)) callback(_rewardedVideoState);
}

void Ads::OnRewardedVideoAdShowFailed(const AdError&) {
    TraceAd("rewarded", "show_failed");
    Log("ad_rw_show_failed");
    OnRewardedVideoFailed();
    ShowMessage(VideoFailedMessage);
}

void Ads::OnRewardedVideoFailed() {
    ShowRewardedVideoFailMessage();
    if (SceneManager* manager = SceneManager::Instance()) manager->HideLoading();
    // If the callback was already taken out, nobody is called, so a failure reported twice reaches
    // the caller once.
    if (auto callback = std::exchange(_rewardedVideoCallback, nullptr)) callback(RewardedVideoState::Failed);
    ShowMessage(VideoFailedMessage);
}

// ---- messages ----

void Ads::ShowRewardedVideoFailMessage() {
    ShowMessage(Sdk::Network().Reachable() ? NoVideoMessage : NoInternetMessage);
}

void Ads::ShowMessage(std::string_view msg) {
    engine::android::ShowToast(std::string(msg));
}

// ---- banners ----

bool Ads::CanShowBanner() const {
    // Leaves out the _bannerAllowed setting, which ShowBanner tests separately.
    const Config* config = Cfg();
    return !Vip() && config && config->BannerEnabled() && _state == State::Initialized && _isBannerReady;
}

void Ads::LoadBanner() {
    const Config* config = Cfg();
    // _bannerAllowed is not tested here, so a banner can load and stay undisplayed while the
    // setting is off.
    if (!config || !config->BannerEnabled() || _isBannerReady) return;
    TraceAd("banner", "load");
    Mediation().LoadBanner(engine::sdk::BannerSize::Smart, engine::sdk::BannerPosition::Bottom);
}

void Ads::ShowBanner() {
    if (!_bannerAllowed || !CanShowBanner()) return;
    try {
        Mediation().DisplayBanner();
    } catch (...) {
        // Ignored: the banner simply does not show.
    }
    TraceAd("banner", "shown");
    Log("ad_bn_shown");
}

// _isBannerReady is kept, so ShowBanner can display the same banner again without a new load.
void Ads::HideBanner() {
    try {
        Mediation().HideBanner();
    } catch (...) {
    }
    TraceAd("banner", "closed");
}

void Ads::BannerAdLoadedEvent() {
    TraceAd("banner", "ready");
    Log("ad_bn_loaded");
    // Must be set before ShowBanner, which does nothing while the flag is false.
    _isBannerReady = true;
    ShowBanner();
}

void Ads::BannerAdLoadFailedEvent(const AdError&) {
    TraceAd("banner", "load_failed");
    Log("ad_bn_load_failed");
    // Clearing the flag lets LoadBanner ask again. There is no retry here; the next request has to
    // come from a caller.
    _isBannerReady = false;
}

void Ads::BannerAdClickedEvent() {
    TraceAd("banner", "clicked");
    Log("ad_bn_clicked");
}

void Ads::OnApplicationPause(bool paused) {
    Mediation().OnApplicationPause(paused);
}

}  // namespace Pelorin

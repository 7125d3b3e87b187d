/*
 * Plays the three ad formats in turn on a fixed timetable when dev.ads_demo is 1. Start launches
 * Run, which waits for each due time and calls Step, while Update closes finished test videos so
 * that the round goes on unattended.
 */
#include "game/services/AdsDemo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/sdk/TestAdScreen.h"
#include "game/services/Ads.h"

namespace Pelorin {

void AdsDemo::Start() {
    _on = engine::Settings::GetInt("dev.ads_demo", 0, 0, 1) == 1;
    if (!_on) {
        SetEnabled(false);
        return;
    }
    engine::Log::Info("[ads demo] every ", StepInterval, " s from ", FirstStepTime,
                      " s: interstitial, rewarded video, banner");
    engine::StartSequence(*this, Run());
}

engine::Sequence AdsDemo::Run() {
    for (int index = 0;; ++index) {
        // Counted from the first step, not from the last wake-up, so delays do not add up.
        const double due = FirstStepTime + StepInterval * index;
        co_await engine::WaitUntil{[due] { return engine::Time::GameTime() >= due; }};
        Step(index);
    }
}

void AdsDemo::Step(int index) {
    ++_steps;
    Ads* ads = Ads::Instance();
    if (!ads) return;
    switch (index % 3) {
        case 0: {
            // Asked before the show: a request that finds nothing loaded starts a load, after
            // which this would be false and look like capping.
            const bool allowed = ads->CanShowInterstitial();
            const bool shown = ads->ShowInterstitial();
            engine::Log::Info("[ads demo] interstitial: ", shown     ? "shown"
                                                           : allowed ? "not loaded"
                                                                     : "capped");
            break;
        }
        case 1:
            ads->ShowRewardedVideo("ads_demo", [](RewardedVideoState result) {
                engine::Log::Info("[ads demo] rewarded video: ", RewardedVideoStateName(result));
            });
            break;
        default:
            // A banner still loading is displayed later by the controller's loaded event.
            ads->LoadBanner();
            ads->ShowBanner();
            engine::Log::Info("[ads demo] banner: ", ads->BannerReady() ? "loaded" : "loading",
                              ads->BannerAllowed() ? "" : " (not allowed: set ads.banner_allowed=1)");
            break;
    }
}

void AdsDemo::Update() {
    if (!_on) return;
    auto* screen = engine::FindObjectOfType<engine::sdk::TestAdScreen>();
    // Waits for the video's end; screen or button may be missing.
    if (screen && screen->VideoFinished() && screen->CloseButton()) screen->CloseButton()->Press();
}

}  // namespace Pelorin

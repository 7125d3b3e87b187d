/*
 * Turns button clicks into calls on Ads and words their outcome for the status line. Awake binds
 * the buttons to the public methods, each of which looks Ads up afresh. The text for an
 * interstitial or the banner is set during the click, while a rewarded video's arrives later
 * through a callback.
 */
#include "game/services/SampleAdsPanel.h"

#include "game/services/Ads.h"

namespace Pelorin {

namespace {
// Binds one click to one member function; the pointer to member lets all five buttons share this
// null check.
void OnClick(const engine::Ref<engine::Button>& button, SampleAdsPanel& owner,
             void (SampleAdsPanel::*action)()) {
    if (button) button->OnClick().AddListener(owner, [&owner, action] { (owner.*action)(); });
}
}  // namespace

void SampleAdsPanel::VisitFields(engine::FieldVisitor& v) {
    v("interstitialButton", interstitialButton);
    v("rewardedButton", rewardedButton);
    v("loadBannerButton", loadBannerButton);
    v("showBannerButton", showBannerButton);
    v("hideBannerButton", hideBannerButton);
    v("status", status);
}

void SampleAdsPanel::Awake() {
    OnClick(interstitialButton, *this, &SampleAdsPanel::ShowInterstitial);
    OnClick(rewardedButton, *this, &SampleAdsPanel::ShowRewardedVideo);
    OnClick(loadBannerButton, *this, &SampleAdsPanel::LoadBanner);
    OnClick(showBannerButton, *this, &SampleAdsPanel::ShowBanner);
    OnClick(hideBannerButton, *this, &SampleAdsPanel::HideBanner);
}

void SampleAdsPanel::SetStatus(std::string text) {
    if (status) status->text = std::move(text);
}

void SampleAdsPanel::ShowInterstitial() {
    Ads* ads = Ads::Instance();
    if (!ads) return;
    if (ads->GetState() != Ads::State::Initialized) {
        SetStatus("Ads are not started yet");
        return;
    }
    // Asked before the show call, so it describes the moment of the click. A false from
    // ShowInterstitial then has two readings: if allowed, nothing was loaded; if not, the capping
    // held it back.
    const bool allowed = ads->CanShowInterstitial();
    if (ads->ShowInterstitial())
        SetStatus("Interstitial: showing");
    else
        SetStatus(allowed ? "Interstitial: none loaded yet, loading one"
                          : "Interstitial: held back by the capping");
}

void SampleAdsPanel::ShowRewardedVideo() {
    Ads* ads = Ads::Instance();
    if (!ads) return;
    // The result can come after the panel is gone, so the callback holds a Ref and tests Get()
    // instead of capturing this.
    engine::Ref<SampleAdsPanel> self = this;
    ads->ShowRewardedVideo("sample", [self](RewardedVideoState result) {
        if (SampleAdsPanel* panel = self.Get())
            panel->SetStatus(result == RewardedVideoState::Watched
                                 ? std::string("Rewarded video: watched, reward earned")
                                 : "Rewarded video: " + std::string(RewardedVideoStateName(result)) +
                                       ", no reward");
    });
}

void SampleAdsPanel::LoadBanner() {
    Ads* ads = Ads::Instance();
    if (!ads) return;
    if (ads->BannerReady()) {
        SetStatus("Banner: loaded already");
        return;
    }
    ads->LoadBanner();
    SetStatus("Banner: loading");
}

void SampleAdsPanel::ShowBanner() {
    Ads* ads = Ads::Instance();
    if (!ads) return;
    if (!ads->BannerAllowed())
        SetStatus("Banner: not allowed (set ads.banner_allowed=1)");
    else if (!ads->CanShowBanner())
        SetStatus("Banner: load one first");
    else
        SetStatus("Banner: shown");
    // Called in all three cases; the checks above only choose the words.
    ads->ShowBanner();
}

void SampleAdsPanel::HideBanner() {
    if (Ads* ads = Ads::Instance()) ads->HideBanner();
    SetStatus("Banner: hidden");
}

}  // namespace Pelorin

// The ads panel of the sample scene: buttons that run each ad flow so a person can try it (an interstitial
// under the capping rules, a rewarded video, the banner's load, show and hide) and a line that says what
// came of the last one. Depends on Ads.
#pragma once

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Pelorin {

class SampleAdsPanel : public engine::Component {
public:
    // Set in the scene editor; any may be absent.
    engine::Ref<engine::Button> interstitialButton;
    engine::Ref<engine::Button> rewardedButton;
    engine::Ref<engine::Button> loadBannerButton;
    engine::Ref<engine::Button> showBannerButton;
    engine::Ref<engine::Button> hideBannerButton;
    engine::Ref<engine::Text> status;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

    void ShowInterstitial();
    void ShowRewardedVideo();
    void LoadBanner();
    void ShowBanner();
    void HideBanner();

private:
    void SetStatus(std::string text);
};

}  // namespace Pelorin

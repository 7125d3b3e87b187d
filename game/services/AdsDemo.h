// A developer aid that runs every ad flow without a person: with the setting "dev.ads_demo=1" it waits for
// 5 s of game time and then, every 5 s in turn, asks for an interstitial (under the capping rules), a
// rewarded video and the banner (load, then show). A test ad panel whose countdown has run out is closed
// as a person would, so the rewarded video is watched to the end. Each step and its result go to the log.
// Placed in the boot scene; off without the setting. Depends on Ads and the local test ads.
#pragma once

#include "engine/core/Component.h"
#include "engine/sequence/Sequence.h"

namespace Pelorin {

class AdsDemo : public engine::Component {
public:
    static constexpr double FirstStepTime = 5.0;
    static constexpr double StepInterval = 5.0;

    void Start() override;
    // Closes a finished test ad.
    void Update() override;

    int Steps() const { return _steps; }

private:
    engine::Sequence Run();
    void Step(int index);

    bool _on = false;
    int _steps = 0;
};

}  // namespace Pelorin

// The remote configuration of the ad controller: capping times, the games between interstitials, the
// ad-mediation app key and two switches, each with a built-in default. Init registers the defaults with
// the remote-configuration service and asks it to fetch and activate the published values; each time one
// of those two steps has finished, the next frame copies the active values into the properties, announces
// ConfigsLoaded and starts the ad controller (Ads::Init, which acts only the first time). So the values are
// copied twice, once after registration and once after the fetch, or once when the fetch finished first.
//
// Threads. The service's continuations run on its worker threads. They only store the state and mark a copy
// as due; the per-frame step takes the mark with one atomic exchange and copies on the main thread. A
// continuation that finishes while a copy is being made marks the next one, so no copy is ever lost.
// The shared part lives on its own, so a continuation that finishes after the component is gone touches
// nothing freed. Depends on engine/sdk, the event bus and Ads.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/frame/Singleton.h"

namespace Pelorin {

class Config : public Singleton<Config> {
public:
    enum class State : std::int32_t { None = 0, Initializing = 1, Initialized = 2, Fetched = 3 };

    // The built-in ad-mediation app key is the default of this setting (a key is never logged).
    static constexpr std::string_view IronSrcIDSetting = "ads.app_key";
    static constexpr std::string_view DefaultIronSrcID = "83bc0e7a5";
    static std::string IronSrcID();

    // The remote keys, registered and read in this order.
    static constexpr std::string_view IronSourceIdKey = "ironsource_id";
    static constexpr std::string_view InterstitialCappingTimeKey = "interstitial_capping_time";
    static constexpr std::string_view InterstitialRewardCappingTimeKey = "interstitial_reward_capping_time";
    static constexpr std::string_view FirstInterstitialCappingTimeKey = "first_interstitial_capping_time";
    static constexpr std::string_view GamesForInterstitialKey = "games_for_interstitial";
    static constexpr std::string_view CheatEnabledKey = "cheat_enabled";

    // Declared; nothing sets it.
    bool Initialized() const { return _initialized; }
    // Seconds between two interstitials once one has been shown.
    float InterstitialCappingTime() const { return _interstitialCappingTime; }
    // Seconds before the first interstitial, from the start of the ad controller.
    float FirstInterstitialCappingTime() const { return _firstInterstitialCappingTime; }
    // Seconds between a watched rewarded video and the next interstitial.
    float InterstitialRewardedVideoCappingTime() const { return _interstitialRewardedVideoCappingTime; }
    // Games after which an interstitial may show whatever the time capping says.
    int GamesForInterstitial() const { return _gamesForInterstitial; }
    const std::string& IronSourceId() const { return _ironSourceId; }
    bool CheatEnabled() const { return _cheatEnabled; }
    // No remote key feeds it.
    bool BannerEnabled() const { return _bannerEnabled; }

    State GetState() const { return _shared->state.load(std::memory_order_acquire); }

    // Starts the remote configuration; nothing unless the state is None.
    void Init();
    // Copies the active values when a continuation marked a copy as due.
    void Update() override;

private:
    struct Shared {
        std::atomic<State> state{State::None};
        std::atomic<bool> copyDue{false};
    };
    void LoadConfigs();

    bool _initialized = false;
    float _interstitialCappingTime = 45;
    float _firstInterstitialCappingTime = 30;
    float _interstitialRewardedVideoCappingTime = 45;
    int _gamesForInterstitial = 10;
    std::string _ironSourceId = IronSrcID();
    bool _cheatEnabled = true;
    bool _bannerEnabled = true;
    std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
};

std::string_view StateName(Config::State state);

}  // namespace Pelorin

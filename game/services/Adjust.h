// The attribution wrapper: starts the outside attribution SDK with the game's app token and sends it
// attribution events identified by short tokens. Events before Init are dropped without a word. Init has no
// guard: each call starts the SDK again with a fresh configuration. The app token and the event tokens are
// settings whose defaults are the game's built-in values; the app token is never logged. Depends on
// engine/sdk (attribution, primary analytics for the user id).
#pragma once

#include <string>
#include <string_view>

#include "engine/sdk/Attribution.h"
#include "game/frame/Singleton.h"

namespace Pelorin {

class Adjust : public Singleton<Adjust> {
public:
    static constexpr std::string_view AppTokenSetting = "adjust.app_token";
    static constexpr std::string_view DefaultAppToken = "k7wq2mzd8vxe";
    static constexpr std::string_view DefaultLevelStart = "pv83td";
    static constexpr std::string_view DefaultRwClicked = "mq5zuf";
    static constexpr std::string_view DefaultRwShown = "tb29xo";
    // A watched rewarded video and a shown interstitial send the same token.
    static constexpr std::string_view DefaultRwWatched = "wd7kyn";
    static constexpr std::string_view DefaultFsShown = "wd7kyn";

    // The tokens in effect: the settings "adjust.app_token", "adjust.token.level_start",
    // "adjust.token.rw_clicked", "adjust.token.rw_shown", "adjust.token.rw_watched", "adjust.token.fs_shown".
    static std::string AppToken();
    static std::string LevelStart();
    static std::string RwClicked();
    static std::string RwShown();
    static std::string RwWatched();
    static std::string FsShown();

    // Set in the scene editor on the wrapper's object.
    engine::sdk::AttributionLogLevel logLevel = engine::sdk::AttributionLogLevel::Verbose;
    engine::sdk::AttributionEnvironment environment = engine::sdk::AttributionEnvironment::Production;

    void VisitFields(engine::FieldVisitor& v) override {
        v("logLevel", logLevel);
        v("environment", environment);
    }

    bool Initialized() const { return _initialized; }
    void Init();

    // Sends the attribution event `id`; nothing while the wrapper is not initialised.
    static void TrackEvent(std::string_view id);
    static void TrackEvent(std::string_view id, std::string_view name, std::string_view param);

    // The SDK's callbacks. The advertising id may arrive on any thread; a missing or empty one changes
    // nothing.
    static void SetUserId(const std::string& userId);
    void OnAttributionChanged(const engine::sdk::AttributionInfo& attribution);

private:
    static void Track(engine::sdk::AttributionEvent event);
    bool _initialized = false;
};

}  // namespace Pelorin

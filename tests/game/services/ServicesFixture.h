// Fixture for the game's services: the boot scene's scene manager with its loading overlay (hidden at the
// start), every outside service a test double, the trace kept in memory, and helpers that start the remote
// configuration (and through it the ad controller) and move the real-time clock.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/data/Profile.h"
#include "game/frame/GameManager.h"
#include "game/scenes/ScenesFixture.h"
#include "game/services/Adjust.h"
#include "game/services/Ads.h"
#include "game/services/Analytics.h"
#include "game/services/Config.h"

namespace testing_support {

class ServicesTest : public ScenesTest {
protected:
    void SetUp() override {
        ScenesTest::SetUp();
        Pelorin::GameManager::SetFirebaseOk(true);
        sm->HideLoading();
        Frames(40);
        engine::Trace::OpenInMemory();
    }
    void TearDown() override {
        engine::Trace::Close();
        engine::Settings::Clear();
        Pelorin::GameManager::SetFirebaseOk(false);
        ScenesTest::TearDown();
    }

    // Publishes `values`, starts the attribution wrapper and the remote configuration, lets both of its
    // steps finish and runs the frame that copies the values and starts the ad controller.
    void StartServices(std::vector<std::pair<std::string, engine::sdk::RemotePublished>> values = {}) {
        for (auto& [key, value] : values)
            remoteConfig->Publish(key, value);
        Pelorin::Adjust::Instance()->Init();
        Pelorin::Config::Instance()->Init();
        remoteConfig->CompleteDefaults();
        remoteConfig->CompleteFetch();
        Frames(1);
    }
    Pelorin::Ads& TheAds() { return *Pelorin::Ads::Instance(); }
    Pelorin::Profile& TheProfile() { return *Pelorin::Profile::Instance(); }

    // Runs one frame that brings the real-time clock to `seconds` since the start (game time moves by at
    // most the engine's longest frame).
    void AdvanceTo(double seconds) {
        const double now = engine::Time::RealTimeSinceStart();
        world->Frame(seconds > now ? seconds - now : 0.0);
    }

    // The members after "event" of the trace lines of `event` written since the last ClearTrace, one string
    // per line ("\"format\":\"interstitial\",\"action\":\"load\"").
    std::vector<std::string> Traced(std::string_view event) {
        const std::string text = engine::Trace::TakeText();
        kept += text;
        std::vector<std::string> out;
        const std::string key = "\"event\":\"" + std::string(event) + "\"";
        std::size_t start = 0;
        while (start < kept.size()) {
            std::size_t end = kept.find('\n', start);
            if (end == std::string::npos) end = kept.size();
            const std::string_view line(kept.data() + start, end - start);
            if (const auto at = line.find(key); at != std::string_view::npos) {
                std::string_view rest = line.substr(at + key.size());
                if (!rest.empty() && rest.front() == ',') rest.remove_prefix(1);
                if (!rest.empty() && rest.back() == '}') rest.remove_suffix(1);
                out.emplace_back(rest);
            }
            start = end + 1;
        }
        return out;
    }
    // Forgets what the trace held so far.
    void ClearTrace() {
        engine::Trace::TakeText();
        kept.clear();
    }
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (const std::string& members : Traced("toast"))
            out.push_back(members.substr(std::string_view("\"text\":\"").size(),
                                         members.size() - std::string_view("\"text\":\"\"").size()));
        return out;
    }
    // Names of the events the primary analytics service received, in order.
    std::vector<std::string> AnalyticsNames() const {
        std::vector<std::string> out;
        for (const auto& e : analytics->events)
            out.push_back(e.name);
        return out;
    }
    std::vector<std::string> Tokens() const {
        std::vector<std::string> out;
        for (const auto& e : attribution->tracked)
            out.push_back(e.token);
        return out;
    }

    std::string kept;
};

}  // namespace testing_support

// Test double of the ad-mediation SDK: records every call, answers the ready and available questions from
// fields the test sets, throws on demand, and raises no event by itself: the test raises each one through
// Events(), as the SDK would report it.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/sdk/AdMediation.h"

namespace engine::sdk {

class FakeAdMediation final : public AdMediation {
public:
    std::string AdvertiserId() override { return advertiserId; }
    void SetUserId(std::string_view id) override { userId = std::string(id); }
    void Init(std::string_view key) override {
        ++initCalls;
        appKey = std::string(key);
    }
    void LoadInterstitial() override { ++interstitialLoads; }
    bool IsInterstitialReady() override { return interstitialReady; }
    void ShowInterstitial(std::string_view placementName) override {
        shownPlacements.emplace_back(placementName);
        if (throwOnShowInterstitial) throw std::runtime_error("interstitial show refused");
    }
    bool IsRewardedVideoAvailable() override {
        return rewardedAvailableAnswer ? rewardedAvailableAnswer() : rewardedAvailable;
    }
    void ShowRewardedVideo() override { ++rewardedShows; }
    void LoadBanner(BannerSize, BannerPosition position) override {
        ++bannerLoads;
        bannerPosition = position;
    }
    void DisplayBanner() override {
        ++bannerDisplays;
        if (throwOnBanner) throw std::runtime_error("banner display refused");
    }
    void HideBanner() override {
        ++bannerHides;
        if (throwOnBanner) throw std::runtime_error("banner hide refused");
    }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }

    // Answers.
    std::string advertiserId;
    bool interstitialReady = false;
    bool rewardedAvailable = false;
    // When set, answers the rewarded-video question instead of the field (an answer that changes).
    std::function<bool()> rewardedAvailableAnswer;
    bool throwOnShowInterstitial = false;
    bool throwOnBanner = false;
    // Calls seen.
    std::string userId;
    std::string appKey;
    int initCalls = 0;
    int interstitialLoads = 0;
    std::vector<std::string> shownPlacements;
    int rewardedShows = 0;
    int bannerLoads = 0;
    BannerPosition bannerPosition = BannerPosition::Top;
    int bannerDisplays = 0;
    int bannerHides = 0;
    std::vector<bool> pauses;
};

}  // namespace engine::sdk

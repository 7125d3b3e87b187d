#include "game/frame/GameManager.h"

#include "engine/core/Time.h"
#include "engine/sdk/Sdk.h"
#include "game/scenes/SceneManager.h"

namespace Pelorin {

void GameManager::Awake() {
    engine::Application::SetTargetFrameRate(60);
    // The continuation runs once, on the SDK's worker thread; any status but available leaves the flag false
    // for the run, with no retry.
    engine::sdk::Sdk::App().CheckAndFixDependenciesAsync([](engine::sdk::DependencyStatus status) {
        if (status != engine::sdk::DependencyStatus::Available) return;
        engine::sdk::Sdk::Analytics().SetAnalyticsCollectionEnabled(true);
        SetFirebaseOk(true);
    });
    engine::sdk::Sdk::SocialService().Initialize();
}

// Every frame, unconditionally: the scene manager makes the repeats harmless.
void GameManager::Update() {
    // After shutdown Instance() warns and yields nothing; the request is then simply not made.
    if (SceneManager* manager = SceneManager::Instance())
        manager->OpenScene(SceneID::Gameplay, {}, SceneOpenType::Additive);
}

}  // namespace Pelorin

// Fixture for the scene roots, their animations and the overlays: a boot scene with the scene manager, a
// popup shield, a loading overlay with its icon and a splash overlay, laid out as the boot scene file lays
// them out, and code-built sample popups that fly in or pop up.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/scenes/LoadingShield.h"
#include "game/scenes/PopupFlyingAnimation.h"
#include "game/scenes/PopupPoppingAnimation.h"
#include "game/scenes/SamplePopup.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/SceneShield.h"
#include "support/GameWorld.h"

namespace testing_support {

class ScenesTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        boot = &world->CreateScene("GameManager");
        using engine::GameObject;
        using engine::Image;
        GameObject& managerGo = GameObject::Create("SceneManager", boot);

        // The popup shield starts hidden; its creation hook runs when it is first shown.
        GameObject& shieldGo = Child(managerGo, "PopupShield");
        shieldGo.SetActive(false);
        shieldImage = &shieldGo.AddComponent<Image>();
        shieldImage->color = engine::Color(0.2f, 0.3f, 0.4f, 1.0f);  // as an editor might leave it
        shield = &shieldGo.AddComponent<Pelorin::SceneShield>();
        shield->image = shieldImage;

        // The loading overlay is up at boot, as the scene editor left it: an opaque layer and its icon.
        GameObject& loadingGo = Child(managerGo, "LoadingShield");
        loadingGo.SetActive(false);
        loadingImage = &loadingGo.AddComponent<Image>();
        loadingImage->color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
        GameObject& iconGo = Child(loadingGo, "Icon");
        iconImage = &iconGo.AddComponent<Image>();
        iconGo.transform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
        loading = &loadingGo.AddComponent<Pelorin::LoadingShield>();
        loading->image = loadingImage;
        loading->icon = iconImage;
        loadingGo.SetActive(true);

        // The splash overlay with its image.
        splash = &Child(managerGo, "Splash");
        splashImage = &Child(*splash, "SplashImage").AddComponent<Image>();

        sm = &managerGo.AddComponent<Pelorin::SceneManager>();
        sm->popupShield = shield;
        sm->loadingShield = loading;
        sm->loadingScreen = splashImage;

        AddFlyingPopup("SamplePopupFlying");
        AddPoppingPopup("SamplePopupPopping");
    }

    static engine::GameObject& Child(engine::GameObject& parent, const char* name) {
        engine::GameObject& go = engine::GameObject::Create(name, &parent.GetScene());
        go.transform().SetParent(&parent.transform());
        return go;
    }

    // A popup whose root object flies from (0, -1500) to (0, 0) in `duration` seconds.
    void AddFlyingPopup(const std::string& name, float duration = 0.5f, bool withTarget = true) {
        scenes->builders[name] = [name, duration, withTarget](engine::Scene& s) {
            engine::GameObject& root = engine::GameObject::Create("root of " + name, &s);
            auto& popup = root.AddComponent<Pelorin::SamplePopup>();
            auto& fly = root.AddComponent<Pelorin::PopupFlyingAnimation>();
            fly.SetEnabled(false);  // as the scene editor leaves it: idle until a flight
            fly.popup = &popup;
            if (withTarget) fly.target = &root.transform();
            fly.from = {0.0f, -1500.0f};
            fly.to = {0.0f, 0.0f};
            fly.duration = duration;
            popup.animation = &fly;
        };
    }

    void AddPoppingPopup(const std::string& name) {
        scenes->builders[name] = [name](engine::Scene& s) {
            engine::GameObject& root = engine::GameObject::Create("root of " + name, &s);
            auto& popup = root.AddComponent<Pelorin::SamplePopup>();
            auto& pop = root.AddComponent<Pelorin::PopupPoppingAnimation>();
            pop.popup = &popup;
            popup.animation = &pop;
        };
    }

    template <class T = Pelorin::SceneBase>
    T* Root(Pelorin::SceneID id) {
        return dynamic_cast<T*>(sm->GetLoadedScene(id));
    }
    engine::Transform* PopupTransform(Pelorin::SceneID id) {
        Pelorin::SceneBase* root = sm->GetLoadedScene(id);
        return root ? &root->transform() : nullptr;
    }

    engine::Scene* boot = nullptr;
    Pelorin::SceneManager* sm = nullptr;
    Pelorin::SceneShield* shield = nullptr;
    Pelorin::LoadingShield* loading = nullptr;
    engine::Image* shieldImage = nullptr;
    engine::Image* loadingImage = nullptr;
    engine::Image* iconImage = nullptr;
    engine::GameObject* splash = nullptr;
    engine::Image* splashImage = nullptr;
};

}  // namespace testing_support

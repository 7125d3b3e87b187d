// Fixture for the gameplay components: a game world whose assets folder is a temporary one holding the tuning
// record a test writes, and a character built in code as the level editor lays it out (root, model with its
// outfits, held tools, job label, animator and the kinematic body whose capsule touches gates and tools).
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/WorldText.h"
#include "game/gameplay/GameSettingData.h"
#include "game/gameplay/JobToolController.h"
#include "game/gameplay/PlayerModel.h"
#include "game/gameplay/SkinController.h"
#include "support/GameWorld.h"

namespace gameplay_test {

using Pelorin::JobType;

inline constexpr JobType AllJobs[] = {JobType::Doctor, JobType::Artist, JobType::Chef,
                                      JobType::Boxing, JobType::Worker, JobType::Fireman};

struct Character {
    engine::GameObject* root = nullptr;
    engine::GameObject* model = nullptr;
    Pelorin::PlayerModel* playerModel = nullptr;
    Pelorin::SkinController* skins = nullptr;
    Pelorin::JobToolController* tools = nullptr;
    engine::WorldText* label = nullptr;
    engine::Animator* animator = nullptr;
    std::map<std::string, engine::GameObject*> outfits;  // "Amateurs" and every job's name
    std::map<JobType, Pelorin::JobTool*> held;           // one held tool per job
};

class GameplayTest : public testing_support::GameWorldTest {
protected:
    void SetUp() override {
        assetsDir = testing_support::MakeTempDir("assets");
        std::filesystem::create_directories(assetsDir / "resources");
        WriteSetting("{}");
        GameWorldTest::SetUp();
    }
    void TearDown() override {
        GameWorldTest::TearDown();
        std::filesystem::remove_all(assetsDir);
    }
    engine::WorldSettings Settings() override {
        engine::WorldSettings s = GameWorldTest::Settings();
        s.assetsPath = assetsDir.string();
        return s;
    }
    void WriteSetting(const std::string& json) {
        std::ofstream(assetsDir / "resources" / "GameSetting.json", std::ios::trunc) << json;
    }

    // Held tools get startScale 1 and scaleRate 0.2, so sizes read as plain numbers.
    // `onRoot` adds to the root before the creation hooks run (a follower, the Player).
    Character BuildCharacter(const std::function<void(engine::GameObject&)>& onRoot = {}) {
        Character c;
        c.root = &engine::GameObject::Create("Player");
        c.root->SetActive(false);  // fields first, then the creation hooks, as a scene load does
        c.model = &engine::GameObject::Create("Model");
        c.model->transform().SetParent(&c.root->transform());
        for (const std::string& name : OutfitNames()) {
            engine::GameObject& outfit = engine::GameObject::Create(name);
            outfit.transform().SetParent(&c.model->transform());
            c.outfits[name] = &outfit;
        }
        engine::GameObject& label = engine::GameObject::Create("JobLabel");
        label.transform().SetParent(&c.model->transform());
        c.label = &label.AddComponent<engine::WorldText>();
        for (JobType job : AllJobs) {
            engine::GameObject& tool = engine::GameObject::Create("Held" + Pelorin::JobName(job));
            tool.transform().SetParent(&c.model->transform());
            auto& jt = tool.AddComponent<Pelorin::JobTool>();
            jt.jobToolType = job;
            jt.inCharacter = true;
            jt.startScale = 1.0f;
            jt.scaleRate = 0.2f;
            c.held[job] = &jt;
        }
        c.playerModel = &c.model->AddComponent<Pelorin::PlayerModel>();
        c.playerModel->playerJobText = c.label;
        c.skins = &c.model->AddComponent<Pelorin::SkinController>();
        for (const std::string& name : OutfitNames())
            c.skins->listSkins.emplace_back(c.outfits[name]);
        c.tools = &c.model->AddComponent<Pelorin::JobToolController>();
        for (JobType job : AllJobs)
            c.tools->jobTools.emplace_back(c.held[job]);
        c.animator = &c.model->AddComponent<engine::Animator>();
        c.model->AddComponent<engine::Rigidbody>().isKinematic = true;
        auto& capsule = c.model->AddComponent<engine::CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 2.0f;
        capsule.center = {0, 1, 0};
        if (onRoot) onRoot(*c.root);
        c.root->SetActive(true);
        return c;
    }

    static std::vector<std::string> OutfitNames() {
        std::vector<std::string> names{"Amateurs"};
        for (JobType job : AllJobs)
            names.push_back(Pelorin::JobName(job));
        return names;
    }
    // The names of the outfits shown now.
    static std::vector<std::string> ShownOutfits(const Character& c) {
        std::vector<std::string> shown;
        for (const auto& [name, outfit] : c.outfits)
            if (outfit->ActiveSelf()) shown.push_back(name);
        return shown;
    }
    // The kinds of held tool shown now.
    static std::vector<JobType> ShownTools(const Character& c) {
        std::vector<JobType> shown;
        for (const auto& [job, tool] : c.held)
            if (tool->gameObject().ActiveSelf()) shown.push_back(job);
        return shown;
    }

    std::filesystem::path assetsDir;
};

}  // namespace gameplay_test

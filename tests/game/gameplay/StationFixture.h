// Fixture for the stations, boxers and the character's timed sequences: the character of GameplayFixture.h
// on a straight track along +z with its follower and Player, the HUD's joystick, and stations and boxers
// built in code as the level editor lays them out (trigger, figure with its animator and ragdoll, loose
// items with gravity off). The play trace is kept in memory, so a test reads each timeline with its times.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorState.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/track/SplineTrack.h"
#include "engine/track/TrackFollower.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/gameplay/ArtistTask.h"
#include "game/gameplay/Boxer.h"
#include "game/gameplay/ChefTask.h"
#include "game/gameplay/DoctorTask.h"
#include "game/gameplay/GameplayUI.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Ragdoll.h"
#include "game/gameplay/WorkerTask.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace gameplay_test {

// One line of the play trace.
struct TraceLine {
    double t = 0.0;
    std::string event;
    std::string text;
    bool Has(const std::string& piece) const { return text.find(piece) != std::string::npos; }
};

class StationTest : public GameplayTest {
protected:
    static constexpr float TrackLength = 400.0f;
    static constexpr float Frame = 1.0f / 60.0f;

    void SetUp() override {
        GameplayTest::SetUp();
        engine::Trace::OpenInMemory();
    }
    void TearDown() override {
        engine::Trace::Close();
        GameplayTest::TearDown();
    }

    // The character on its track, with the HUD's joystick. Call after WriteSetting.
    void Build() {
        engine::GameObject& trackObject = engine::GameObject::Create("Track");
        track = &trackObject.AddComponent<engine::SplineTrack>();
        track->points = {{0, 0, 0}, {0, 0, TrackLength}};
        track->Rebuild();
        engine::GameObject& hud = engine::GameObject::Create("HUD");
        hud.SetActive(false);
        engine::GameObject& stick = engine::GameObject::Create("Joystick");
        stick.transform().SetParent(&hud.transform());
        joystick = &stick.AddComponent<engine::FloatingJoystick>();
        hud.AddComponent<Pelorin::GameplayUI>().joystick = joystick;
        hud.SetActive(true);
        c = BuildCharacter([&](engine::GameObject& root) {
            follower = &root.AddComponent<engine::TrackFollower>();
            follower->track = track;
            follower->endBehaviour = engine::TrackEndBehaviour::Stop;
            root.AddComponent<Pelorin::Player>();
        });
        // Held tools get animators with the states of their part of a task; the chef's starts switched off.
        for (auto& [job, tool] : c.held) {
            auto& animator = tool->gameObject().AddComponent<engine::Animator>();
            for (const char* trigger : {"Inject", "ShowWin", "ShowLose"})
                AddState(tool->gameObject(), trigger);
            if (job == JobType::Chef) animator.SetEnabled(false);
            tool->Awake();  // takes the animator added after its creation
        }
        for (const char* trigger :
             {"None", "Doctor", "Artist", "Chef", "Boxing", "Worker", "Fireman", "GetHit"})
            AddState(*c.model, trigger);
    }

    static void AddState(engine::GameObject& go, const char* trigger) {
        auto& state = go.AddComponent<engine::AnimatorState>();
        state.trigger = trigger;
        state.duration = 0.5f;
    }

    // A station of type T at z with its trigger across the road. Its object stands `side` to the right of
    // the character's line, so the character turns to it. Fields are set before the creation hooks run.
    template <class T>
    T& MakeStation(const std::string& name, float z, float side = 2.0f) {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.SetActive(false);
        go.transform().SetPosition({side, 0, z});
        auto& station = go.AddComponent<T>();
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {2, 3, 1};
        box.center = {-side, 1.5f, 0};
        stationObject = &go;
        return station;
    }
    // Loose items on the station: dynamic bodies with gravity off, each a little apart.
    std::vector<engine::Rigidbody*> AddItems(engine::GameObject& station, int count) {
        std::vector<engine::Rigidbody*> items;
        for (int i = 0; i < count; ++i) {
            engine::GameObject& item = engine::GameObject::Create("Item" + std::to_string(i));
            item.transform().SetParent(&station.transform());
            item.transform().SetLocalPosition({0.5f * static_cast<float>(i), 1.0f, 0.5f});
            auto& body = item.AddComponent<engine::Rigidbody>();
            body.useGravity = false;
            body.mass = 1.0f;
            item.AddComponent<engine::BoxCollider>().size = {0.2f, 0.2f, 0.2f};
            items.push_back(&body);
        }
        return items;
    }
    // A figure under the station: its animator (with "Happy") on the figure's object, and a ragdoll of a
    // hip and a spine.
    struct Figure {
        engine::GameObject* object = nullptr;
        engine::Animator* animator = nullptr;
        Pelorin::Ragdoll* ragdoll = nullptr;
    };
    Figure AddFigure(engine::GameObject& station) {
        Figure f;
        f.object = &engine::GameObject::Create("Figure");
        f.object->transform().SetParent(&station.transform());
        f.object->transform().SetLocalPosition({0.5f, 0, 1.0f});
        f.animator = &f.object->AddComponent<engine::Animator>();
        AddState(*f.object, "Happy");
        engine::GameObject& hip = engine::GameObject::Create("Hip");
        hip.transform().SetParent(&f.object->transform());
        hip.transform().SetLocalPosition({0, 1, 0});
        hip.AddComponent<engine::Rigidbody>().mass = 10;
        hip.AddComponent<engine::BoxCollider>().size = {0.3f, 0.2f, 0.2f};
        engine::GameObject& spine = engine::GameObject::Create("Spine");
        spine.transform().SetParent(&hip.transform());
        spine.transform().SetLocalPosition({0, 0.3f, 0});
        spine.AddComponent<engine::Rigidbody>().mass = 10;
        spine.AddComponent<engine::BoxCollider>().size = {0.3f, 0.4f, 0.2f};
        f.ragdoll = &f.object->AddComponent<Pelorin::Ragdoll>();
        f.ragdoll->hip = hip.GetComponent<engine::Rigidbody>();
        return f;
    }
    // A boxer standing across the road at z: a kinematic body with its trigger and an animator below it.
    Pelorin::Boxer& MakeBoxer(float z, float percentRestart) {
        engine::GameObject& go = engine::GameObject::Create("Boxer");
        go.SetActive(false);
        go.transform().SetPosition({0, 0, z});
        go.AddComponent<engine::Rigidbody>().isKinematic = true;
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {10, 3, 1};
        box.center = {0, 1.5f, 0};
        auto& boxer = go.AddComponent<Pelorin::Boxer>();
        boxer.percentRestart = percentRestart;
        engine::GameObject& look = engine::GameObject::Create("Look");
        look.transform().SetParent(&go.transform());
        look.AddComponent<engine::Animator>();
        AddState(look, "Boxing");
        AddState(look, "GetHit");
        go.SetActive(true);
        return boxer;
    }

    // Gives the character a job and a tool as a gate and a pickup would.
    void Equip(JobType job, JobType tool) {
        if (job != JobType::None) c.playerModel->OnTouchGate(job);
        if (tool != JobType::None) c.playerModel->OnTouchJobTool(tool);
    }

    // Runs frames of 1/60 s until the trace shows `event` with `piece` (at most `seconds`); its time.
    std::optional<double> RunUntil(const std::string& event, const std::string& piece = "",
                                   float seconds = 20) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (auto line = Find(event, piece)) return line->t;
            Frames(1);
        }
        if (auto line = Find(event, piece)) return line->t;
        return std::nullopt;
    }
    void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Every trace line so far.
    const std::vector<TraceLine>& Lines() {
        std::string text = engine::Trace::TakeText();
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            TraceLine line;
            line.text = text.substr(start, end - start);
            line.t = std::atof(line.text.c_str() + line.text.find("\"t\":") + 4);
            const std::size_t e = line.text.find("\"event\":\"") + 9;
            line.event = line.text.substr(e, line.text.find('"', e) - e);
            lines.push_back(line);
            start = end + 1;
        }
        return lines;
    }
    // The first line of `event` that holds `piece` (after `after`, a time), or nothing.
    std::optional<TraceLine> Find(const std::string& event, const std::string& piece = "",
                                  double after = -1.0) {
        for (const TraceLine& line : Lines())
            if (line.event == event && line.t > after && line.Has(piece)) return line;
        return std::nullopt;
    }
    // Times of every line of `event` holding `piece`.
    std::vector<double> Times(const std::string& event, const std::string& piece = "") {
        std::vector<double> times;
        for (const TraceLine& line : Lines())
            if (line.event == event && line.Has(piece)) times.push_back(line.t);
        return times;
    }
    // The time of the first `event` holding `piece`, relative to `t0`; -1 when there is none.
    double At(const std::string& event, const std::string& piece, double t0) {
        auto line = Find(event, piece, t0 - 1e-9);
        return line ? line->t - t0 : -1.0;
    }

    Character c;
    engine::SplineTrack* track = nullptr;
    engine::TrackFollower* follower = nullptr;
    engine::FloatingJoystick* joystick = nullptr;
    engine::GameObject* stationObject = nullptr;
    std::vector<TraceLine> lines;
    engine::LogCapture log;
};

}  // namespace gameplay_test

// Base of the task stations (the artist's easel, the chef's diners, the doctor's patient, the workshop and
// the boxer): the place on the track where the character does its job. A station stays switched off until
// the gate linked to it is run through. When the character's collider enters it, the station judges the
// character's job and held tool (Judge: refused, success or failure; beaten or hit at a boxer), starts the
// character's task, schedules its reaction and removes itself 5 s after the contact; each kind adds its own
// rule and reaction. Every contact writes the `station` trace event. Depends on engine/physics (the thrown
// items), engine/tween (delayed reactions, turns) and engine/sequence (the character's task runs here).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Signal.h"
#include "game/gameplay/GameSettingData.h"
#include "game/gameplay/JobType.h"

namespace engine {
class Collider;
}

namespace Pelorin {

class PlayerModel;

class TaskJob : public engine::Component {
public:
    // What a contact comes to. The chef's "ShowLose" is a failure; a boxer is beaten or hits.
    enum class Outcome { Refused, Success, Failure, Beaten, Hit };
    static std::string_view OutcomeName(Outcome outcome);

    // Seconds of game time from the contact to the station's removal.
    static constexpr float RemoveDelay = GameSettingData::StationLifetime;
    static constexpr float ItemTurnTime = 1.0f;  // s, the half turn of each thrown item
    static constexpr const char* HappyTrigger = "Happy";

    // Editor-set.
    std::vector<engine::Ref<engine::Rigidbody>> itemsRib;  // loose items the failure reaction throws
    float force = 100.0f;                                  // strength of each item's throw

    // The rule of the station: what a character of `job` holding a tool of kind `tool` gets here. The
    // contact follows it, and the autoplay reads it to plan its way. A bare station refuses everything.
    virtual Outcome Judge(JobType job, JobType tool) const;
    // "Artist", "Chef", "Doctor", "Worker" or "Boxer": the station's kind in the trace.
    virtual std::string_view Kind() const { return "Task"; }

    // Raised at every contact of the character with a station or boxer, with what it comes to, right after
    // the `station` trace line: for whatever follows the play (the autoplay, sounds). Bind listeners to an
    // owner.
    static engine::Signal<const TaskJob&, Outcome>& Contacts();

    // Starts the character's task on this station (it ends with the station) and turns the character
    // toward the station over the tuning record's startTaskRotateTime.
    void DoTask(PlayerModel& player);
    // The unit vector from `p2` toward `p1` with one unit of up added before normalising: a nearby item
    // flies steeply up, a distant one flatter.
    static engine::Vector3 GetDirection(const engine::Vector3& p1, const engine::Vector3& p2);

    void VisitFields(engine::FieldVisitor& v) override {
        v("itemsRib", itemsRib);
        v("force", force);
    }

protected:
    // The PlayerModel on the entering collider's object, or null for every other body.
    static PlayerModel* CharacterOf(engine::Collider& other);
    // The station reacts once: its own collider goes off at the contact, whatever follows.
    void DisableOwnCollider();
    // The `station` trace line of a contact, and the Contacts signal.
    void Report(const PlayerModel& player, Outcome outcome) const;
    // The opening of a station's contact: a character's collider only, once (the station's collider goes
    // off), judged and reported; a refused character runs on, any other starts its task here. The character
    // that started its task, or null when nothing more is to be done.
    PlayerModel* BeginTask(engine::Collider& other, Outcome& outcome);
    // The failure reaction, half the held tool's task time from now.
    void ScheduleFailure(PlayerModel& player, std::function<void(PlayerModel&)> failure);
    // Removes the station's object RemoveDelay seconds of game time from now.
    void RemoveLater();
    // Runs `reaction` after `delay` seconds of unscaled time with the character that touched the station
    // (it reads where the character stands then), if the station and the character are still there;
    // otherwise the reaction is dropped with a warning naming `what`.
    void ScheduleReaction(PlayerModel& player, float delay, std::string what,
                          std::function<void(PlayerModel&)> reaction);
    // Throws every item of itemsRib: gravity on, one impulse of direction(item) * force, and a half turn
    // (`halfTurn` added to its Euler angles, the shortest way) over ItemTurnTime.
    void ThrowItems(const std::function<engine::Vector3(const engine::Rigidbody&)>& direction,
                    const engine::Vector3& halfTurn);
    // Logs a warning about this station: a reaction or a step that finds something gone.
    void Warn(std::string_view what) const;
};

}  // namespace Pelorin

// The gameplay's tuning record: task and turn times, the hit distance and the running speed. The game ships
// one, the resource "GameSetting" (assets/resources/GameSetting.json), read on first use and shared by every
// gameplay component while the world that read it lives. Depends on engine/io (resources by name).
#pragma once

#include <memory>

#include "engine/core/FieldVisitor.h"

namespace Pelorin {

class GameSettingData {
public:
    static constexpr const char* ResourceName = "GameSetting";
    // A station removes itself this long after the character touches it; task times should be shorter.
    static constexpr float StationLifetime = 5.0f;

    float startTaskRotateTime = 1.0f;  // s, the turn toward a task station
    float endTaskRotateTime = 1.0f;    // s, the turn back at the end of a task
    float boxingTime = 1.0f;           // s, task time of the boxing tool
    float doctorTime = 1.0f;           // s
    float firemanTime = 1.0f;          // s
    float workerTime = 1.0f;           // s
    float chefTime = 1.0f;             // s
    float artTime = 1.0f;              // s
    float rangeGetHit = 3.0f;          // world units along z, a hit's throw-back and a beaten boxer's flight
    float moveSpeed = 8.0f;            // world units per second along the track

    void VisitFields(engine::FieldVisitor& v) {
        v("startTaskRotateTime", startTaskRotateTime);
        v("endTaskRotateTime", endTaskRotateTime);
        v("boxingTime", boxingTime);
        v("doctorTime", doctorTime);
        v("firemanTime", firemanTime);
        v("workerTime", workerTime);
        v("chefTime", chefTime);
        v("artTime", artTime);
        v("rangeGetHit", rangeGetHit);
        v("moveSpeed", moveSpeed);
    }

    // The shipped record, loaded at the first read after the current world was made; later reads return the
    // same record. A resource that is missing or unreadable is logged as an error once, and the gameplay then
    // runs on the values of a new record rather than on nothing.
    static const GameSettingData& Instance();
    // Drops the loaded record, so that the next read loads the resource again. The world that read it does
    // this when it shuts down, as the engine releases its loaded resources.
    static void Release() { _instance.reset(); }

private:
    static std::unique_ptr<GameSettingData> _instance;
};

}  // namespace Pelorin

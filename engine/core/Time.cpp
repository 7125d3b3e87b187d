/*
 * Answers the static Time and Application calls from whichever World is current at that moment. No
 * copy is kept here, and setters write straight into that World.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

TimeState& Time::State() {
    return World::Current().TimeData();
}

double Time::GameTime() {
    return State().time;
}
double Time::UnscaledTime() {
    return State().unscaledTime;
}
double Time::RealTimeSinceStart() {
    return State().realtime;
}
float Time::DeltaTime() {
    const TimeState& s = State();
    // With a step of 0.02 and a frame of 0.016, code run inside a fixed step reads 0.02 and other
    // code reads 0.016.
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::SmoothDeltaTime() {
    return State().smoothDeltaTime;
}
float Time::FixedDeltaTime() {
    return State().fixedDeltaTime;
}
float Time::TimeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0. The deltaTime already worked out is not recomputed here.
    State().timeScale = scale < 0.0f ? 0.0f : scale;
}
std::int64_t Time::FrameCount() {
    return State().frameCount;
}

int Application::TargetFrameRate() {
    return World::Current().TargetFrameRate();
}
void Application::SetTargetFrameRate(int fps) {
    World::Current().SetTargetFrameRate(fps);
}
const std::string& Application::PersistentDataPath() {
    return World::Current().Settings().persistentDataPath;
}
const std::string& Application::AssetsPath() {
    return World::Current().Settings().assetsPath;
}
void Application::Quit() {
    World::Current().Quit();
}

}  // namespace engine

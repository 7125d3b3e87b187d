// Time of the current frame, read anywhere through the static accessors. The World advances it once per
// frame from the real frame duration its driver reports: measured in the game, fixed steps in tests.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct TimeState {
    double time = 0.0;          // game time since start (scaled)
    double unscaledTime = 0.0;  // game clock unaffected by timeScale
    double realtime = 0.0;      // real time since start, never clamped
    double fixedTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;  // 50 Hz
    float maximumDeltaTime = 1.0f / 3.0f;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    // Seconds of game time since start; scaled by TimeScale.
    static double GameTime();
    static double UnscaledTime();
    static double RealTimeSinceStart();
    // Duration of this frame in game time (scaled, at most MaximumDeltaTime). Inside FixedUpdate: the fixed
    // step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Running average of recent frame durations (scaled).
    static float SmoothDeltaTime();
    static float FixedDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::int64_t FrameCount();

    static TimeState& State();
};

// Application-level settings and paths.
class Application {
public:
    static int TargetFrameRate();
    // The driver paces frames to this rate in a window; -1 means as fast as possible.
    static void SetTargetFrameRate(int fps);
    static const std::string& PersistentDataPath();
    static const std::string& AssetsPath();
    static void Quit();
};

}  // namespace engine

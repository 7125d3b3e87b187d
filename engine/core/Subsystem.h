// A part of the engine that takes part in the frame (sequences, tweens, physics, rendering, the key-value
// store's flush...). Subsystems live in the World, one per type, made on first use, and are told of the frame
// phases they care about. Core knows none of them by name.
#pragma once

namespace engine {

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Phase 2, once per frame after input and time are current and before any fixed step or Update: routing
    // this frame's touches (the UI event system) happens here, so every component sees it in the same frame.
    virtual void OnInput() {}
    // Phase 3, once per fixed step after FixedUpdate (physics steps and trigger contacts here).
    virtual void OnFixedStep(float /*fixedDeltaTime*/) {}
    // Phase 3, once per frame after the fixed steps it needed (none, some): what is shown between steps
    // (interpolated physics bodies) is placed here, before Update reads it.
    virtual void OnAfterFixedSteps() {}
    // Phase 6, before any component's Update: movers whose placement Update reads (track followers).
    virtual void OnUpdate() {}
    // Phase 7: timed sequences whose waits are over.
    virtual void OnSequences() {}
    // Phase 8: tweens and delayed calls.
    virtual void OnTweens() {}
    // Phase 10.
    virtual void OnRender() {}
    // Phase 11, after deferred destruction and scene unloads.
    virtual void OnEndOfFrame() {}
    // When the world shuts down, before its objects are destroyed.
    virtual void OnShutdown() {}
};

}  // namespace engine

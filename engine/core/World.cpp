// The World's lifetime, its frame loop and the application events. Objects are in WorldObjects.cpp, scenes
// in WorldScenes.cpp.
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <exception>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"

namespace engine {

World* World::s_current = nullptr;

namespace {

// The thread that made the newest World: the game's main thread.
std::atomic<std::thread::id> s_mainThread{};

// By index: a hook may make a new subsystem on first use (GetSubsystem), which would invalidate iterators.
template <class Fn>
void EachSubsystem(std::vector<std::unique_ptr<Subsystem>>& list, Fn&& fn) {
    for (std::size_t i = 0; i < list.size(); ++i)
        fn(*list[i]);
}

}  // namespace

World::World(WorldSettings settings) : _settings(std::move(settings)) {
    assert(!s_current && "only one World may exist at a time");
    if (_settings.sceneLoadFrames < 1) _settings.sceneLoadFrames = 1;
    s_current = this;
    s_mainThread.store(std::this_thread::get_id(), std::memory_order_release);
}

World::~World() {
    _shuttingDown = true;
    EachSubsystem(_subsystems, [](Subsystem& s) { s.OnShutdown(); });
    // Destroy everything with its hooks, as at the end of a frame; hooks may queue more.
    for (int guard = 0; guard < 16 && !_objects.empty(); ++guard) {
        for (auto& scene : _scenes)
            for (GameObject* root : scene->_roots)
                _destroyQueue.push_back(root->Id());
        for (auto& obj : _objects)
            if (!obj->transform().Parent()) _destroyQueue.push_back(obj->Id());
        EndOfFrame();
    }
    _subsystems.clear();
    _subsystemByType.clear();
    _objects.clear();
    _scenes.clear();
    s_current = nullptr;
}

World& World::Current() {
    assert(s_current && "no World exists");
    return *s_current;
}

bool World::OnMainThread() {
    return std::this_thread::get_id() == s_mainThread.load(std::memory_order_acquire);
}

// ---- the frame ----

void World::Step(int frames, double delta) {
    for (int i = 0; i < frames; ++i)
        Frame(delta);
}

void World::Frame(double realDeltaSeconds) {
    ++_time.frameCount;
    _input.BeginFrame(_input.Feed());                                              // 1
    AdvanceTime(realDeltaSeconds);                                                 // 2
    EachSubsystem(_subsystems, [](Subsystem& s) { s.OnInput(); });                 // 2 (UI routing)
    RunFixedSteps();                                                               // 3
    ProcessLoads();                                                                // 4
    RunStarts();                                                                   // 5
    EachSubsystem(_subsystems, [](Subsystem& s) { s.OnUpdate(); });                // 6 (followers)
    RunUpdates(_updateList, Component::kRunUpdate, &Component::Update, "Update");  // 6
    EachSubsystem(_subsystems, [](Subsystem& s) { s.OnSequences(); });             // 7
    EachSubsystem(_subsystems, [](Subsystem& s) { s.OnTweens(); });                // 8
    RunUpdates(_lateUpdateList, Component::kRunLateUpdate, &Component::LateUpdate, "LateUpdate");  // 9
    EachSubsystem(_subsystems, [](Subsystem& s) { s.OnRender(); });                                // 10
    EndOfFrame();                                                                                  // 11
}

void World::AdvanceTime(double realDelta) {
    if (realDelta < 0.0) realDelta = 0.0;
    _time.realtime += realDelta;
    // Clocks accumulate in double precision so that many small frames add up exactly enough for waits.
    const double unscaled = std::min(realDelta, static_cast<double>(_time.maximumDeltaTime));
    const double scaled = unscaled * _time.timeScale;
    _time.unscaledDeltaTime = static_cast<float>(unscaled);
    _time.unscaledTime += unscaled;
    _time.deltaTime = static_cast<float>(scaled);
    _time.time += scaled;
    // Running average of recent frames; a steady frame time gives exactly that frame time.
    if (_time.frameCount <= 1)
        _time.smoothDeltaTime = _time.deltaTime;
    else
        _time.smoothDeltaTime += (_time.deltaTime - _time.smoothDeltaTime) * 0.2f;
}

void World::RunFixedSteps() {
    _fixedAccumulator += static_cast<double>(_time.deltaTime);
    const double step = _time.fixedDeltaTime;
    // A tiny tolerance so that 0.02 s frames give exactly one step each despite rounding.
    while (_fixedAccumulator + 1e-7 >= step) {
        _fixedAccumulator -= step;
        _time.fixedTime += step;
        _time.inFixedStep = true;
        RunUpdates(_fixedUpdateList, Component::kRunFixedUpdate, &Component::FixedUpdate, "FixedUpdate");
        EachSubsystem(_subsystems, [&](Subsystem& s) { s.OnFixedStep(_time.fixedDeltaTime); });
        _time.inFixedStep = false;
    }
    if (_fixedAccumulator < 0.0) _fixedAccumulator = 0.0;
    EachSubsystem(_subsystems, [](Subsystem& s) { s.OnAfterFixedSteps(); });
}

void World::RunStarts() {
    // The list may grow while it runs: components made in a Start also start in this frame.
    for (std::size_t i = 0; i < _startList.size(); ++i) {
        Component* c = _startList[i];
        if (!c) continue;
        if ((c->_flags & Component::kStarted) || (c->_flags & Component::kDying)) {
            _startList[i] = nullptr;
            continue;
        }
        if (!c->IsActiveAndEnabled()) continue;  // waits until it is enabled
        c->_flags |= Component::kStarted;
        c->_flags &= ~Component::kPendingStart;
        _startList[i] = nullptr;
        Guarded({"engine", "Start", c->Id()}, [&] { c->Start(); });
    }
    std::erase(_startList, nullptr);
}

void World::RunUpdates(std::vector<Component*>& list, std::uint16_t runMask, void (Component::*hook)(),
                       const char* hookName) {
    // Components added during the loop wait for the next frame; nothing is removed before the frame ends.
    // One try around the loop rather than one per call: it is the frame's hottest loop.
    const std::size_t n = list.size();
    std::size_t i = 0;
    while (i < n) {
        try {
            for (; i < n && i < list.size(); ++i) {
                Component* c = list[i];
                if ((c->_flags & runMask) == runMask) (c->*hook)();
            }
        } catch (const std::exception& e) {
            LogThrown({"engine", hookName, list[i]->Id()}, e.what());
            ++i;
        } catch (...) {
            LogThrown({"engine", hookName, list[i]->Id()}, nullptr);
            ++i;
        }
    }
}

void World::EndOfFrame() {
    for (auto it = _delayedDestroys.begin(); it != _delayedDestroys.end();) {
        if (it->dueTime <= _time.time + 1e-7) {
            _destroyQueue.push_back(it->target);
            it = _delayedDestroys.erase(it);
        } else {
            ++it;
        }
    }
    // Destruction may queue more destruction and unloads; drain both.
    for (int guard = 0; guard < 64 && (!_destroyQueue.empty() || !_unloads.empty()); ++guard) {
        while (!_destroyQueue.empty()) {
            std::vector<ObjectId> queue;
            queue.swap(_destroyQueue);
            std::vector<Object*> targets;
            for (ObjectId id : queue)
                if (Object* o = Object::Resolve(id)) targets.push_back(o);
            DestroyNow(targets);
        }
        ProcessUnloads();
    }
    if (_listsDirty) CompactLists();
    EachSubsystem(_subsystems, [](Subsystem& s) { s.OnEndOfFrame(); });
}

// ---- application events ----

void World::SendApplicationPause(bool paused) {
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        GameObject& go = *_objects[i];
        for (std::size_t k = 0; k < go._components.size(); ++k) {
            Component& c = *go._components[k];
            if (c.IsActiveAndEnabled())
                Guarded({"engine", "OnApplicationPause", c.Id()}, [&] { c.OnApplicationPause(paused); });
        }
    }
}

void World::Quit() {
    _quitRequested = true;
    if (_quitSent) return;
    _quitSent = true;
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        GameObject& go = *_objects[i];
        for (std::size_t k = 0; k < go._components.size(); ++k) {
            Component& c = *go._components[k];
            if (c.IsActiveAndEnabled())
                Guarded({"engine", "OnApplicationQuit", c.Id()}, [&] { c.OnApplicationQuit(); });
        }
    }
}

}  // namespace engine

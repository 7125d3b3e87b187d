#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/FieldTape.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"

namespace engine {

World* World::s_current = nullptr;

namespace {

// Runs a hook; an exception from game code is logged with where it came from and the frame goes on.
template <class Fn>
void Guarded(Component& c, const char* hook, Fn&& fn) {
    engine::Guarded(GuardSite{"engine", hook, c.Id()}, std::forward<Fn>(fn));
}

// By index: a hook may make a new subsystem on first use (GetSubsystem), which would invalidate iterators.
template <class Fn>
void EachSubsystem(std::vector<std::unique_ptr<Subsystem>>& list, Fn&& fn) {
    for (std::size_t i = 0; i < list.size(); ++i)
        fn(*list[i]);
}

std::uint64_t Key(ObjectId id) {
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

}  // namespace

World::World(WorldSettings settings) : _settings(std::move(settings)) {
    assert(!s_current && "only one World may exist at a time");
    if (_settings.sceneLoadFrames < 1) _settings.sceneLoadFrames = 1;
    s_current = this;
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
        Guarded(*c, "Start", [&] { c->Start(); });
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

// ---- objects ----

GameObject& World::NewObject(std::string name, Scene* scene) {
    Scene& target = scene ? *scene : ActiveScene();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), target));
    GameObject& go = *owned;
    go._worldIndex = _objects.size();
    _objects.push_back(std::move(owned));
    target._roots.push_back(&go);
    return go;
}

void World::OnComponentAttached(Component& c) {
    const ComponentType& t = *c._type;
    if (!t.noUpdate) {
        c._flags |= Component::kHasUpdate;
        _updateList.push_back(&c);
    }
    if (!t.noLateUpdate) {
        c._flags |= Component::kHasLateUpdate;
        _lateUpdateList.push_back(&c);
    }
    if (!t.noFixedUpdate) {
        c._flags |= Component::kHasFixedUpdate;
        _fixedUpdateList.push_back(&c);
    }
}

void World::ReconcileObject(GameObject& go) {
    if (_suspendHooks > 0 || go._dying) return;
    for (std::size_t i = 0; i < go._components.size(); ++i) {
        Component& c = *go._components[i];
        if (c._flags & (Component::kDying | Component::kDestroyRequested)) continue;
        if (go.ActiveInHierarchy() && !(c._flags & Component::kAwoken)) {
            c._flags |= Component::kAwoken;
            Guarded(c, "Awake", [&] { c.Awake(); });
        }
        // A hook may have changed the object's state: decide from what holds now.
        const bool want = c._enabled && go.ActiveInHierarchy() && (c._flags & Component::kAwoken);
        const bool has = (c._flags & Component::kEnabledNotified) != 0;
        if (want && !has) {
            c._flags |= Component::kEnabledNotified;
            if (!(c._flags & (Component::kStarted | Component::kPendingStart))) {
                c._flags |= Component::kPendingStart;
                _startList.push_back(&c);
            }
            Guarded(c, "OnEnable", [&] { c.OnEnable(); });
        } else if (!want && has) {
            c._flags &= ~Component::kEnabledNotified;
            Guarded(c, "OnDisable", [&] { c.OnDisable(); });
        }
    }
}

void World::Reconcile(GameObject& root) {
    if (_suspendHooks > 0 || root._dying) return;
    ReconcileObject(root);
    // Copy: hooks may re-parent children while we walk.
    const std::vector<Transform*> children = root._transform._children;
    for (Transform* child : children)
        if (child->_parent == &root._transform) Reconcile(child->gameObject());
}

void World::RequestDestroy(GameObject& object, float delay) {
    if (delay > 0.0f) {
        _delayedDestroys.push_back({_time.time + delay, object.Id()});
        return;
    }
    object._destroyRequested = true;
    _destroyQueue.push_back(object.Id());
}

void World::RequestDestroy(Component& component, float delay) {
    assert(dynamic_cast<Transform*>(&component) == nullptr && "a Transform goes only with its object");
    if (delay > 0.0f) {
        _delayedDestroys.push_back({_time.time + delay, component.Id()});
        return;
    }
    _destroyQueue.push_back(component.Id());
}

void World::DestroyObjectTree(GameObject& go, std::vector<GameObject*>& objects,
                              std::vector<Component*>& comps) {
    if (go._dying) return;
    go._dying = true;
    objects.push_back(&go);
    for (auto& c : go._components)
        comps.push_back(c.get());
    for (Transform* child : go._transform._children)
        DestroyObjectTree(child->gameObject(), objects, comps);
}

void World::DestroyNow(std::vector<Object*>& targets) {
    std::vector<GameObject*> objects;
    std::vector<Component*> comps;
    std::vector<GameObject*> roots;  // the trees to detach from their parents
    // Whole objects first, so that a component queued on its own and with its object is destroyed once.
    for (Object* o : targets) {
        if (auto* go = dynamic_cast<GameObject*>(o); go && !go->_dying) {
            roots.push_back(go);
            DestroyObjectTree(*go, objects, comps);
        }
    }
    for (Object* o : targets) {
        auto* c = dynamic_cast<Component*>(o);
        if (!c || (c->_flags & (Component::kDying | Component::kDestroyRequested)) || c->gameObject()._dying)
            continue;
        c->_flags |= Component::kDestroyRequested;
        comps.push_back(c);
    }
    // Hooks first, while everything still exists.
    for (Component* c : comps) {
        if (c->_flags & Component::kEnabledNotified) {
            c->_flags &= ~Component::kEnabledNotified;
            Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
        }
        if (c->_flags & Component::kAwoken) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    for (Component* c : comps)
        c->_flags |= Component::kDying;
    CompactLists();
    // Single components leave their objects.
    for (Component* c : comps) {
        GameObject& owner = c->gameObject();
        if (owner._dying) continue;
        std::erase_if(owner._components, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    // Detach the trees: from their parents, and from their scenes' root lists in one pass per scene.
    std::vector<Scene*> scenes;
    for (GameObject* root : roots) {
        if (Transform* parent = root->_transform._parent) {
            std::erase(parent->_children, &root->_transform);
        } else if (std::find(scenes.begin(), scenes.end(), root->_scene) == scenes.end()) {
            scenes.push_back(root->_scene);
        }
    }
    for (Scene* scene : scenes)
        std::erase_if(scene->_roots, [](GameObject* g) { return g->_dying; });
    for (GameObject* go : objects) {
        const std::size_t index = go->_worldIndex;
        assert(_objects[index].get() == go);
        if (index != _objects.size() - 1) {
            _objects[index] = std::move(_objects.back());
            _objects[index]->_worldIndex = index;
        }
        _objects.pop_back();
    }
}

void World::CompactLists() {
    auto gone = [](std::uint16_t keep) {
        return [keep](Component* c) { return !c || (c->_flags & Component::kDying) || !(c->_flags & keep); };
    };
    std::erase_if(_updateList, gone(Component::kHasUpdate));
    std::erase_if(_lateUpdateList, gone(Component::kHasLateUpdate));
    std::erase_if(_fixedUpdateList, gone(Component::kHasFixedUpdate));
    std::erase_if(_startList, [](Component* c) { return !c || (c->_flags & Component::kDying); });
    _listsDirty = false;
}

GameObject& World::Clone(const GameObject& original, Transform* parent) {
    Scene& scene = parent ? parent->gameObject().GetScene() : ActiveScene();
    std::vector<std::pair<Component*, Component*>> pairs;
    std::unordered_map<std::uint64_t, Object*> remap;
    GameObject* root = nullptr;
    ++_suspendHooks;
    // The copy is built detached and attached at the end, so cloning an object under itself (or under one of
    // its own children) copies the tree as it was, not the copy being built.
    CloneTree(original, nullptr, scene, pairs, remap, root);
    if (parent) root->_transform.SetParent(parent, false);
    root->SetName(original.Name() + "(Clone)");
    // References into the cloned tree point at the clones; all others stay as they were.
    auto mapper = [&](Object* o) -> Object* {
        auto it = remap.find(Key(o->Id()));
        return it == remap.end() ? o : it->second;
    };
    for (auto& [src, dst] : pairs)
        FieldTape::Record(*src).Play(*dst, mapper);
    --_suspendHooks;
    Reconcile(*root);
    return *root;
}

void World::CloneTree(const GameObject& src, Transform* parent, Scene& scene,
                      std::vector<std::pair<Component*, Component*>>& pairs,
                      std::unordered_map<std::uint64_t, Object*>& remap, GameObject*& out) {
    GameObject& go = NewObject(src.Name(), &scene);
    go._activeSelf = src._activeSelf;
    go._layer = src._layer;
    const Transform& st = src._transform;
    go._transform._localPosition = st._localPosition;
    go._transform._localRotation = st._localRotation;
    go._transform._localScale = st._localScale;
    go._transform._eulerHint = st._eulerHint;
    go._transform._eulerHintValid = st._eulerHintValid;
    if (parent) go._transform.SetParent(parent, false);
    remap[Key(src.Id())] = &go;
    remap[Key(st.Id())] = &go._transform;
    for (const auto& c : src._components) {
        if (c->_flags & Component::kDying) continue;
        std::unique_ptr<Component> copy = c->_type->create();
        Component* dst = copy.get();
        dst->_enabled = c->_enabled;
        go.Attach(std::move(copy), *c->_type);
        remap[Key(c->Id())] = dst;
        pairs.emplace_back(c.get(), dst);
    }
    out = &go;
    for (Transform* child : st._children) {
        GameObject* ignored = nullptr;
        CloneTree(child->gameObject(), &go._transform, scene, pairs, remap, ignored);
    }
}

// ---- scenes ----

std::unique_ptr<Scene> World::MakeScene(std::string name) {
    return std::unique_ptr<Scene>(new Scene(std::move(name)));
}

std::size_t World::SceneCount() const {
    return static_cast<std::size_t>(std::count_if(_scenes.begin(), _scenes.end(),
                                                  [](const auto& s) { return s->_live && !s->_persistent; }));
}

Scene& World::GetSceneAt(std::size_t index) const {
    for (const auto& s : _scenes) {
        if (!s->_live || s->_persistent) continue;
        if (index-- == 0) return *s;
    }
    assert(false && "scene index out of range");
    return *_scenes.front();
}

Scene* World::FindScene(std::string_view name) const {
    for (const auto& s : _scenes)
        if (s->_live && !s->_persistent && s->_name == name) return s.get();
    return nullptr;
}

Scene& World::ActiveScene() {
    if (!_activeScene) _activeScene = &CreateScene("Untitled");
    return *_activeScene;
}

Scene& World::CreateScene(std::string name) {
    _scenes.push_back(MakeScene(std::move(name)));
    Scene& s = *_scenes.back();
    s._live = true;
    if (!_activeScene) _activeScene = &s;
    return s;
}

Scene& World::PersistentScene() {
    if (!_persistent) {
        _scenes.push_back(MakeScene("DontDestroyOnLoad"));
        _persistent = _scenes.back().get();
        _persistent->_live = true;
        _persistent->_persistent = true;
    }
    return *_persistent;
}

Result<Scene*> World::BuildScene(std::string_view name) {
    if (!_source)
        return Status::Failure("no scene source is set, so scene '" + std::string(name) +
                               "' cannot be loaded");
    _scenes.push_back(MakeScene(std::string(name)));
    Scene& scene = *_scenes.back();
    Status built = Status::Success();
    try {
        built = _source->Build(name, scene);
    } catch (const std::exception& e) {
        built = Status::Failure(e.what());
    }
    if (!built) {
        // Nothing of a failed load is kept; its objects never ran a hook.
        DestroySceneObjects(scene);
        std::erase_if(_scenes, [&](const auto& s) { return s.get() == &scene; });
        return built;
    }
    return &scene;
}

void World::ActivateScene(Scene& scene, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        for (auto& s : _scenes)
            if (s.get() != &scene && s->_live && !s->_persistent) UnloadSceneAsync(*s);
        _activeScene = &scene;
    }
    scene._live = true;
    if (!_activeScene || _activeScene->_unloadRequested) _activeScene = &scene;
    const std::vector<GameObject*> roots = scene._roots;
    for (GameObject* root : roots)
        if (Object::IsAlive(root->Id()) && &root->GetScene() == &scene) Reconcile(*root);
}

Scene* World::LoadScene(std::string_view name) {
    Result<Scene*> built = BuildScene(name);
    if (!built) {
        Log::Error("[scene] ", built.Error());
        return nullptr;
    }
    Scene* scene = built.Value();
    ActivateScene(*scene, LoadSceneMode::Additive);
    const auto handlers = _sceneLoadedHandlers;
    for (auto& [token, handler] : handlers) {
        if (!Object::IsAlive(scene->Id())) break;
        engine::Guarded({"scene", "a scene-loaded handler", scene->Id()},
                        [&] { handler(*scene, LoadSceneMode::Additive); });
    }
    return scene;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    _loads.push_back({std::string(name), mode, _time.frameCount + _settings.sceneLoadFrames, op});
    return op;
}

void World::ProcessLoads() {
    // Loads asked for while these run (from a scene-loaded handler) are due in a later frame.
    std::vector<PendingLoad> due;
    for (auto it = _loads.begin(); it != _loads.end();) {
        if (it->dueFrame <= _time.frameCount) {
            due.push_back(std::move(*it));
            it = _loads.erase(it);
        } else {
            ++it;
        }
    }
    for (PendingLoad& load : due) {
        Result<Scene*> built = BuildScene(load.name);
        if (!built) {
            Log::Error("[scene] ", built.Error());
            load.op->isDone = true;
            load.op->failed = true;
            load.op->error = built.Error();
            continue;
        }
        Scene* scene = built.Value();
        ActivateScene(*scene, load.mode);
        load.op->isDone = true;
        const auto handlers = _sceneLoadedHandlers;
        for (auto& [token, handler] : handlers) {
            if (!Object::IsAlive(scene->Id())) break;
            engine::Guarded({"scene", "a scene-loaded handler", scene->Id()},
                            [&] { handler(*scene, load.mode); });
        }
    }
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(Scene& scene) {
    auto op = std::make_shared<AsyncOperation>();
    if (scene._persistent || scene._unloadRequested) {
        op->isDone = true;
        op->failed = scene._persistent;
        return op;
    }
    scene._unloadRequested = true;
    _unloads.push_back({&scene, op});
    return op;
}

void World::ProcessUnloads() {
    std::vector<PendingUnload> unloads;
    unloads.swap(_unloads);
    for (PendingUnload& u : unloads) {
        Scene* scene = u.scene;
        DestroySceneObjects(*scene);
        if (_activeScene == scene) {
            _activeScene = nullptr;
            for (auto& s : _scenes)
                if (s.get() != scene && s->_live && !s->_persistent && !s->_unloadRequested) {
                    _activeScene = s.get();
                    break;
                }
        }
        std::erase_if(_scenes, [&](const auto& s) { return s.get() == scene; });
        u.op->isDone = true;
    }
}

void World::DestroySceneObjects(Scene& scene) {
    std::vector<Object*> roots(scene._roots.begin(), scene._roots.end());
    DestroyNow(roots);
}

void World::MoveToScene(GameObject& root, Scene& scene) {
    if (&root.GetScene() == &scene) return;
    assert(!root._transform._parent && "only a root object changes scene by itself");
    RemoveRoot(root);
    scene._roots.push_back(&root);
    SetSceneOfTree(root, scene);
    Reconcile(root);
}

void World::SetSceneOfTree(GameObject& go, Scene& scene) {
    go._scene = &scene;
    for (Transform* c : go._transform._children)
        SetSceneOfTree(c->gameObject(), scene);
}

void World::AddRoot(Scene& scene, GameObject& object, std::size_t index) {
    auto& roots = scene._roots;
    index = std::min(index, roots.size());
    roots.insert(roots.begin() + static_cast<std::ptrdiff_t>(index), &object);
}

void World::RemoveRoot(GameObject& object) {
    std::erase(object._scene->_roots, &object);
}

int World::AddSceneLoadedHandler(SceneLoadedHandler handler) {
    const int token = _nextHandlerToken++;
    _sceneLoadedHandlers.emplace_back(token, std::move(handler));
    return token;
}

void World::RemoveSceneLoadedHandler(int token) {
    std::erase_if(_sceneLoadedHandlers, [&](const auto& p) { return p.first == token; });
}

// ---- application events ----

void World::SendApplicationPause(bool paused) {
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        GameObject& go = *_objects[i];
        for (std::size_t k = 0; k < go._components.size(); ++k) {
            Component& c = *go._components[k];
            if (c.IsActiveAndEnabled())
                Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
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
            if (c.IsActiveAndEnabled()) Guarded(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); });
        }
    }
}

}  // namespace engine

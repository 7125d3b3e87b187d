// The World's scenes: made empty, built by the scene source and activated now or a few frames later, the
// scene-loaded notice, unloading at the end of the frame, and the root lists objects move between.
#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// ---- scenes ----

std::unique_ptr<Scene> World::MakeScene(std::string name) {
    return std::unique_ptr<Scene>(new Scene(std::move(name)));
}

std::size_t World::SceneCount() const {
    // A scene still being built is not live and so is not counted.
    return static_cast<std::size_t>(std::count_if(_scenes.begin(), _scenes.end(),
                                                  [](const auto& s) { return s->_live && !s->_persistent; }));
}

Scene& World::GetSceneAt(std::size_t index) const {
    for (const auto& s : _scenes) {
        if (!s->_live || s->_persistent) continue;
        // The index counts down only on scenes that qualify. With the persistent scene, A and B in
        // the list, index 1 skips the first, drops to 0 at A and returns B.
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
    // Only the first scene takes this role by itself; later ones leave the active scene alone.
    if (!_activeScene) _activeScene = &s;
    return s;
}

Scene& World::PersistentScene() {
    if (!_persistent) {
        // Made without CreateScene, which could turn it into the active scene and so catch
        // ordinary new objects.
        _scenes.push_back(MakeScene("DontDestroyOnLoad"));
        _persistent = _scenes.back().get();
        _persistent->_live = true;
        _persistent->_persistent = true;
    }
    return *_persistent;
}

// Leaves the new scene in _scenes but not live; the caller has to pass it to ActivateScene.
Result<Scene*> World::BuildScene(std::string_view name) {
    if (!_source)
        return Status::Failure("no scene source is set, so scene '" + std::string(name) +
                               "' cannot be loaded");
    _scenes.push_back(MakeScene(std::string(name)));
    // Refers to the scene itself, not to its slot, so it stays valid if _scenes grows during the
    // build.
    Scene& scene = *_scenes.back();
    Status built = Status::Success();
    try {
        built = _source->Build(name, scene);
    } catch (const std::exception& e) {
        // A source that throws takes the same cleanup path as one that returns a failure.
        built = Status::Failure(e.what());
    }
    if (!built) {
        // Nothing of a failed load is kept; its objects never ran a hook.
        DestroySceneObjects(scene);
        // The scene goes after its objects, since DestroyNow still reads each root's scene
        // pointer.
        std::erase_if(_scenes, [&](const auto& s) { return s.get() == &scene; });
        return built;
    }
    return &scene;
}

void World::ActivateScene(Scene& scene, LoadSceneMode mode) {
    // The other scenes are only queued for unloading. They stay live until the end of the frame,
    // so the new scene's Awake and OnEnable run while the old objects still exist.
    if (mode == LoadSceneMode::Single) {
        for (auto& s : _scenes)
            if (s.get() != &scene && s->_live && !s->_persistent) UnloadSceneAsync(*s);
        _activeScene = &scene;
    }
    // Has to precede the hooks: ForEachSearchRoot passes over scenes that are not live, so an
    // Awake could not find its own scene's objects.
    scene._live = true;
    // An additive load keeps the current active scene unless that one is about to be unloaded.
    if (!_activeScene || _activeScene->_unloadRequested) _activeScene = &scene;
    // A copy, because hooks may add, move or remove roots. Roots that have left the scene by their
    // turn are skipped.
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
    AnnounceLoaded(*scene, LoadSceneMode::Additive);
    return scene;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    // With the default of 1, a load requested during Update of frame 10 is built in frame 11. The
    // constructor raises smaller settings to 1.
    _loads.push_back({std::string(name), mode, _time.frameCount + _settings.sceneLoadFrames, op});
    return op;
}

void World::ProcessLoads() {
    // Loads asked for while these run (from a scene-loaded handler) are due in a later frame.
    std::vector<PendingLoad> due;
    // Due loads are moved out before any is built, because hooks and handlers may append to _loads
    // and invalidate the iterators.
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
            // One failed load does not hold up the others that are due.
            continue;
        }
        Scene* scene = built.Value();
        ActivateScene(*scene, load.mode);
        // Set before the notice, so handlers already see the operation as done, while Awake and
        // OnEnable still see it pending.
        load.op->isDone = true;
        AnnounceLoaded(*scene, load.mode);
    }
}

void World::AnnounceLoaded(Scene& scene, LoadSceneMode mode) {
    // A copy: a handler may add or remove handlers; a handler that unloads the scene ends the round.
    const auto handlers = _sceneLoadedHandlers;
    for (const auto& entry : handlers) {
        if (!Object::IsAlive(scene.Id())) break;
        engine::Guarded({"scene", "a scene-loaded handler", scene.Id()}, [&] { entry.second(scene, mode); });
    }
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(Scene& scene) {
    auto op = std::make_shared<AsyncOperation>();
    // The persistent scene reports a failure. A repeated request reports done at once, although
    // the scene itself lasts until the end of the frame.
    if (scene._persistent || scene._unloadRequested) {
        op->isDone = true;
        op->failed = scene._persistent;
        return op;
    }
    // Keeps each scene to a single entry in _unloads, so ProcessUnloads never meets a scene it has
    // already freed.
    scene._unloadRequested = true;
    _unloads.push_back({&scene, op});
    return op;
}

void World::ProcessUnloads() {
    std::vector<PendingUnload> unloads;
    // Unloads requested by OnDestroy hooks land in the emptied member list, and the loop in
    // EndOfFrame picks them up.
    unloads.swap(_unloads);
    for (PendingUnload& u : unloads) {
        Scene* scene = u.scene;
        DestroySceneObjects(*scene);
        if (_activeScene == scene) {
            // The first remaining scene in load order takes over. If none is left the pointer
            // stays null, and ActiveScene makes a new scene when next asked.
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
    // A copy is needed because DestroyNow erases from the scene's root list.
    std::vector<Object*> roots(scene._roots.begin(), scene._roots.end());
    DestroyNow(roots);
}

void World::MoveToScene(GameObject& root, Scene& scene) {
    if (&root.GetScene() == &scene) return;
    assert(!root._transform._parent && "only a root object changes scene by itself");
    // Must come before SetSceneOfTree: RemoveRoot finds the list through the object's current
    // scene, which would by then be the new one.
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
    // An index past the end appends: 9 with three roots becomes 3.
    index = std::min(index, roots.size());
    roots.insert(roots.begin() + static_cast<std::ptrdiff_t>(index), &object);
}

void World::RemoveRoot(GameObject& object) {
    std::erase(object._scene->_roots, &object);
}

int World::AddSceneLoadedHandler(SceneLoadedHandler handler) {
    // Tokens count up from 1, so removing one handler does not change the tokens of the others.
    const int token = _nextHandlerToken++;
    _sceneLoadedHandlers.emplace_back(token, std::move(handler));
    return token;
}

void World::RemoveSceneLoadedHandler(int token) {
    // An unknown token removes nothing.
    std::erase_if(_sceneLoadedHandlers, [&](const auto& p) { return p.first == token; });
}

}  // namespace engine

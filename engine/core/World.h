// The World: every object, scene, subsystem and the frame loop. One world exists at a time and is reached
// through World::Current(); the game makes one in main, each test makes its own.
//
// One frame, in this order (the same in a window, headless and in tests):
//  1. input for this frame;  2. time, then subsystems' input routing (the UI event system);  3. fixed steps
//  at 50 Hz: FixedUpdate, then subsystems (the physics step and its trigger contacts), and after the steps
//  the subsystems' placement of what moves between steps (interpolated bodies);
//  4. scene loads that are due: build, activate (Awake/OnEnable), then the scene-loaded notice;
//  5. Start for components that have not started;  6. subsystems' update step (track followers), then
//  Update, in creation order;  7. timed sequences;
//  8. tweens;  9. LateUpdate;  10. render;  11. end of frame: deferred destruction, then scene unloads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Status.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"

namespace engine {

class GameObject;
class Component;
class Transform;

struct WorldSettings {
    std::string persistentDataPath;  // where saves and stores live; the app picks XDG data home by default
    std::string assetsPath;          // the assets folder (scenes/, resources/, fonts/)
    int sceneLoadFrames = 1;         // frames between a load request and its activation (at least 1)
};

// Builds the content of a scene by name into an empty, not yet live scene. A failure says why the scene
// cannot be made; then nothing of it is kept. Core has none; engine/io provides the scene files.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual Status Build(std::string_view name, Scene& into) = 0;
};

// Progress of an asynchronous scene load or unload.
struct AsyncOperation {
    bool isDone = false;
    bool failed = false;
    std::string error;
};

class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull() { return s_current; }
    // True on the thread that made the current World, the main thread: the only one that may touch objects.
    static bool OnMainThread();

    // Runs one whole frame; `realDeltaSeconds` is the real time since the previous frame.
    void Frame(double realDeltaSeconds);
    // Runs `frames` frames of `delta` seconds each; a test helper.
    void Step(int frames = 1, double delta = 1.0 / 60.0);

    const WorldSettings& Settings() const { return _settings; }
    TimeState& TimeData() { return _time; }
    Input& InputState() { return _input; }
    InputFeed& Feed() { return _input.Feed(); }
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Scenes. The loaded scenes in load order, without the scene of surviving objects.
    std::size_t SceneCount() const;
    Scene& GetSceneAt(std::size_t index) const;
    [[nodiscard]] Scene* FindScene(std::string_view name) const;
    // New objects go to the active scene: the first scene made or loaded, unless changed.
    Scene& ActiveScene();
    void SetActiveScene(Scene& scene) { _activeScene = &scene; }
    // An empty live scene, made at once (for tests and tools).
    Scene& CreateScene(std::string name);
    // The scene of objects that survive scene changes; made on first use.
    Scene& PersistentScene();
    void SetSceneSource(std::unique_ptr<SceneSource> source) { _source = std::move(source); }
    // Builds and activates a scene at once (the boot scene); nullptr with an error in the log on failure.
    Scene* LoadScene(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Additive);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);
    using SceneLoadedHandler = std::function<void(Scene&, LoadSceneMode)>;
    // Called for every scene that finished loading, after its objects ran Awake and OnEnable.
    int AddSceneLoadedHandler(SceneLoadedHandler handler);
    void RemoveSceneLoadedHandler(int token);
    // Handlers that are registered now, for leak checks in tests.
    std::size_t SceneLoadedHandlerCount() const { return _sceneLoadedHandlers.size(); }

    // Calls `fn` for each root object of the loaded scenes (scene order, then the surviving objects);
    // stops when it returns true.
    template <class Fn>
    void ForEachSearchRoot(Fn&& fn) const {
        for (int pass = 0; pass < 2; ++pass) {
            for (const auto& scene : _scenes) {
                if (!scene->_live || scene->_persistent != (pass == 1)) continue;
                for (GameObject* root : scene->_roots)
                    if (fn(*root)) return;
            }
        }
    }

    template <class T>
    T& GetSubsystem();
    template <class T>
    [[nodiscard]] T* FindSubsystem() const;

    // Application events.
    void SendApplicationPause(bool paused);
    // OnApplicationQuit to every component, once; then the driver stops and the world is torn down.
    void Quit();
    bool QuitRequested() const { return _quitRequested; }

    std::size_t ObjectCount() const { return _objects.size(); }

private:
    // The object model's bookkeeping, for the rest of engine/core alone: objects, components and
    // transforms call these, and game code reaches them through GameObject, Destroy, Instantiate and
    // DontDestroyOnLoad.
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend void Destroy(GameObject& object, float delaySeconds);
    friend void Destroy(Component& component, float delaySeconds);
    friend GameObject& Instantiate(const GameObject& original, Transform* parent);
    friend void DontDestroyOnLoad(GameObject& object);

    GameObject& NewObject(std::string name, Scene* scene);
    void OnComponentAttached(Component& c);
    // Runs Awake/OnEnable/OnDisable on the subtree so that every component matches its object's state.
    void Reconcile(GameObject& root);
    void ReconcileObject(GameObject& go);  // the object alone, not its children
    void RequestDestroy(GameObject& object, float delay);
    void RequestDestroy(Component& component, float delay);
    GameObject& Clone(const GameObject& original, Transform* parent);
    void MoveToScene(GameObject& root, Scene& scene);
    void SetSceneOfTree(GameObject& go, Scene& scene);  // no change to any root list
    void AddRoot(Scene& scene, GameObject& object, std::size_t index);
    void RemoveRoot(GameObject& object);
    bool HooksSuspended() const { return _suspendHooks > 0; }
    void MarkListsDirty() { _listsDirty = true; }

    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::int64_t dueFrame;
        std::shared_ptr<AsyncOperation> op;
    };
    struct PendingUnload {
        Scene* scene;
        std::shared_ptr<AsyncOperation> op;
    };
    struct DelayedDestroy {
        double dueTime;
        ObjectId target;
    };

    void AdvanceTime(double realDelta);
    void RunFixedSteps();
    void ProcessLoads();
    Result<Scene*> BuildScene(std::string_view name);
    void ActivateScene(Scene& scene, LoadSceneMode mode);
    void AnnounceLoaded(Scene& scene, LoadSceneMode mode);
    void RunStarts();
    void RunUpdates(std::vector<Component*>& list, std::uint16_t runMask, void (Component::*hook)(),
                    const char* hookName);
    void EndOfFrame();
    void DestroyNow(std::vector<Object*>& targets);
    void DestroyObjectTree(GameObject& go, std::vector<GameObject*>& objects, std::vector<Component*>& comps);
    void CompactLists();
    void ProcessUnloads();
    void DestroySceneObjects(Scene& scene);
    void CloneTree(const GameObject& src, Transform* parent, Scene& scene,
                   std::vector<std::pair<Component*, Component*>>& pairs,
                   std::unordered_map<std::uint64_t, Object*>& remap, GameObject*& out);
    std::unique_ptr<Scene> MakeScene(std::string name);

    static World* s_current;

    WorldSettings _settings;
    TimeState _time;
    Input _input;
    int _targetFrameRate = -1;
    std::unique_ptr<SceneSource> _source;

    std::vector<std::unique_ptr<Scene>> _scenes;  // the persistent scene, when made, is among them
    Scene* _activeScene = nullptr;
    Scene* _persistent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _objects;

    std::vector<Component*> _updateList;
    std::vector<Component*> _lateUpdateList;
    std::vector<Component*> _fixedUpdateList;
    std::vector<Component*> _startList;
    bool _listsDirty = false;

    double _fixedAccumulator = 0.0;
    std::vector<ObjectId> _destroyQueue;
    std::vector<DelayedDestroy> _delayedDestroys;
    std::vector<PendingLoad> _loads;
    std::vector<PendingUnload> _unloads;
    std::vector<std::pair<int, SceneLoadedHandler>> _sceneLoadedHandlers;
    int _nextHandlerToken = 1;
    int _suspendHooks = 0;
    bool _quitRequested = false;
    bool _quitSent = false;
    bool _shuttingDown = false;

    std::vector<std::unique_ptr<Subsystem>> _subsystems;
    std::unordered_map<std::type_index, Subsystem*> _subsystemByType;
};

template <class T>
T& World::GetSubsystem() {
    if (T* found = FindSubsystem<T>()) return *found;
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    _subsystemByType[std::type_index(typeid(T))] = owned.get();
    _subsystems.push_back(std::move(owned));
    return ref;
}

template <class T>
T* World::FindSubsystem() const {
    auto it = _subsystemByType.find(std::type_index(typeid(T)));
    return it == _subsystemByType.end() ? nullptr : static_cast<T*>(it->second);
}

}  // namespace engine

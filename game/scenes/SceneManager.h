// The scene manager: every scene and popup is opened, preloaded, reloaded and closed through it. Callers
// queue a request and return at once; the per-frame step hands the back key to the topmost root and starts
// the oldest request when none is in progress, one per frame. A request waits for the engine's asynchronous
// scene load and for the root's animations. Loaded roots move under the manager's own object ("scenes",
// "popups", "pool"); the emptied engine scenes unload.
#pragma once

#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/frame/Singleton.h"
#include "game/scenes/LoadingShield.h"
#include "game/scenes/Popup.h"
#include "game/scenes/SceneBase.h"
#include "game/scenes/SceneID.h"
#include "game/scenes/SceneNames.h"
#include "game/scenes/SceneShield.h"

namespace Pelorin {

class SceneManager : public Singleton<SceneManager> {
public:
    enum class ActionType : std::int32_t {
        OpenScene = 0,
        CloseScene = 1,
        CloseScenes = 2,
        PreloadScene = 3,
        ReloadScene = 4,
        ReloadScenes = 5,
        OpenPopup = 6,
        ClosePopup = 7,
        ClosePopups = 8,
    };

    struct Action {
        explicit Action(ActionType type) : Type(type) {}
        virtual ~Action() = default;
        ActionType Type;
    };
    struct SceneAction : Action {
        SceneAction(ActionType type, SceneID id) : Action(type), SceneId(id) {}
        SceneID SceneId;
    };
    struct SceneOpenAction : SceneAction {
        SceneOpenAction(SceneID id, SceneOpenType openType, std::any data)
            : SceneAction(ActionType::OpenScene, id), OpenType(openType), Data(std::move(data)) {}
        SceneOpenType OpenType;
        std::any Data;
    };
    struct SceneReloadAction : SceneAction {
        SceneReloadAction(SceneID id, std::any data)
            : SceneAction(ActionType::ReloadScene, id), Data(std::move(data)) {}
        std::any Data;
        std::int32_t Index = 0;
    };
    struct PopupOpenAction : Action {
        PopupOpenAction(SceneID id, std::any data)
            : Action(ActionType::OpenPopup), SceneId(id), Data(std::move(data)) {}
        SceneID SceneId;
        std::any Data;
    };

    // Set in the scene editor.
    engine::Ref<engine::Image> loadingScreen;  // the splash image; its parent object is the splash overlay
    engine::Ref<SceneShield> popupShield;
    engine::Ref<LoadingShield> loadingShield;

    // Requests: each only queues a record.
    void OpenScene(SceneID sceneId, std::any data = {}, SceneOpenType openType = SceneOpenType::Additive);
    void PreloadScene(SceneID sceneId);
    void CloseScene();  // the topmost visible scene
    void CloseScene(SceneID sceneId);
    void CloseScenes();
    void OpenPopup(SceneID sceneId, std::any data = {});
    void ClosePopup();
    void ClosePopups();
    void ReloadScene(SceneID sceneId, std::any data = {});
    void ReloadScenes();

    // The registered root of a scene (visible, pooled or hidden), or nullptr.
    SceneBase* GetLoadedScene(SceneID sceneId) const;
    static SceneID GetSceneID(const std::string& name);
    // The scene root in an engine scene: on a root object, else on a root object's active descendants.
    static SceneBase* GetScene(engine::Scene& scene);

    static constexpr float SplashFadeDuration = 0.2f;

    // The loading overlay (loadingShield.Show and Hide).
    void ShowLoading(bool loadingAnimationEnabled = true, float opacity = 0.7f,
                     std::function<void()> onComplete = {});
    void HideLoading();
    // Fades the splash image out, then switches its parent object (the splash overlay) off. Nothing when
    // there is no splash or the overlay is off already.
    void HideSplash();

    // Reports of the roots and their animations.
    void OnSceneAnimatedIn(SceneBase* scene);
    void OnSceneAnimatedOut(SceneBase* scene);

    void Awake() override;
    // Takes its scene-loaded handler back from the World, then shuts the service down as every singleton
    // does.
    void OnDestroy() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // Read access for tools and tests.
    bool Busy() const { return _action != nullptr; }
    std::size_t QueuedRequests() const { return _actions.size(); }
    const std::vector<engine::Ref<Scene>>& VisibleScenes() const { return _visibleScenes; }
    const std::vector<engine::Ref<Popup>>& VisiblePopups() const { return _visiblePopups; }
    engine::Transform* SceneNode() const { return _sceneNode.Get(); }
    engine::Transform* PopupNode() const { return _popupNode.Get(); }
    engine::Transform* PoolNode() const { return _pool.Get(); }

private:
    void Queue(std::unique_ptr<Action> action) { _actions.push_back(std::move(action)); }
    void StartAction();
    void EndAction();
    // Ends a request that could not do what it asked (a load that failed, a root of the wrong kind).
    void EndFailedRequest();
    void LoadScene(SceneID sceneId);
    void OnEngineSceneLoaded(engine::Scene& scene);
    void OnSceneLoaded(SceneBase& root);
    // What the requests that show a loaded root (open a scene, reload one, open a popup) share: the root must
    // be a Root (a Scene or a Popup), else it is dropped with `refusal`; then it goes under its node with
    // `id`, into `visible` (the Root's visible list) at `at` (or last), and gets its Init and AnimateIn.
    // `replaceVisible` first closes the visible ones (a Single open).
    template <class Root>
    void ShowLoaded(std::vector<engine::Ref<Root>>& visible, SceneBase& root, SceneID id,
                    const std::any& data, std::size_t at, const char* refusal, bool replaceVisible = false);
    void ConsumeScene(SceneBase& root);
    void ReloadSceneStart(SceneReloadAction& action);
    void Place(SceneBase& root, engine::Transform& node);
    void Register(const std::string& name, SceneBase& root);
    void Unregister(const std::string& name) { _scenes.erase(name); }
    void AdoptOpenScenes();
    void CheckPendingLoad();
    // A root's Init or animation runs through this: a failure is logged and ends the request instead of
    // leaving every later request waiting behind it.
    bool Guard(const char* what, SceneBase& root, const std::function<void()>& call);

    engine::Ref<engine::Transform> _sceneNode;
    engine::Ref<engine::Transform> _popupNode;
    std::unique_ptr<Action> _action;
    // An ended request is kept until the next one starts: the code that ended it may still be on the stack.
    std::unique_ptr<Action> _endedAction;
    engine::Ref<engine::Transform> _pool;
    std::vector<engine::Ref<Scene>> _visibleScenes;
    std::vector<engine::Ref<Popup>> _visiblePopups;
    std::deque<std::unique_ptr<Action>> _actions;
    std::map<std::string, engine::Ref<SceneBase>, std::less<>> _scenes;

    // The engine load that the request in progress waits for, to notice a load that fails.
    std::shared_ptr<engine::AsyncOperation> _pendingLoad;
    std::string _pendingLoadName;
    int _loadedHandler = 0;
};

}  // namespace Pelorin

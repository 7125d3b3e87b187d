/*
 * Turns calls to open, close, preload and reload scenes and popups into requests that run one at a
 * time. Update takes the next request when none is in progress, and StartAction begins it. A
 * request may then stay in _action over many frames, until a scene has loaded or a root reports
 * the end of its animation, and EndAction makes room for the next. _scenes finds loaded roots by
 * name, while the two visible lists keep the open ones with the topmost at the back. Every path
 * must end the request or leave it waiting for a report, or the queue stops.
 */
#include "game/scenes/SceneManager.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "engine/core/Guard.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace Pelorin {

using engine::Log;

// ---- requests ----

void SceneManager::OpenScene(SceneID sceneId, std::any data, SceneOpenType openType) {
    Queue(std::make_unique<SceneOpenAction>(sceneId, openType, std::move(data)));
}
void SceneManager::PreloadScene(SceneID sceneId) {
    Queue(std::make_unique<SceneAction>(ActionType::PreloadScene, sceneId));
}
void SceneManager::CloseScene() {
    // END is resolved when the request starts, so it means the topmost scene at that time, not at
    // this call.
    Queue(std::make_unique<SceneAction>(ActionType::CloseScene, SceneID::END));
}
void SceneManager::CloseScene(SceneID sceneId) {
    Queue(std::make_unique<SceneAction>(ActionType::CloseScene, sceneId));
}
void SceneManager::CloseScenes() {
    Queue(std::make_unique<Action>(ActionType::CloseScenes));
}
void SceneManager::OpenPopup(SceneID sceneId, std::any data) {
    Queue(std::make_unique<PopupOpenAction>(sceneId, std::move(data)));
}
void SceneManager::ClosePopup() {
    Queue(std::make_unique<Action>(ActionType::ClosePopup));
}
void SceneManager::ClosePopups() {
    Queue(std::make_unique<Action>(ActionType::ClosePopups));
}
void SceneManager::ReloadScene(SceneID sceneId, std::any data) {
    Queue(std::make_unique<SceneReloadAction>(sceneId, std::move(data)));
}
void SceneManager::ReloadScenes() {
    Queue(std::make_unique<Action>(ActionType::ReloadScenes));
}

// ---- lookups ----

SceneBase* SceneManager::GetLoadedScene(SceneID sceneId) const {
    auto it = _scenes.find(SceneNames::GetSceneName(sceneId));
    // The entry is a Ref, so a root destroyed elsewhere gives null just like a name never
    // registered. A root resting in the pool is found too, which is why OpenPopup also tests
    // ActiveSelf.
    return it == _scenes.end() ? nullptr : it->second.Get();
}

SceneID SceneManager::GetSceneID(const std::string& name) {
    // END doubles as the answer for an unknown name. The size test keeps the index inside the name
    // table should it be shorter than the enum.
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(SceneID::END); ++i)
        if (static_cast<std::size_t>(i) < SceneNames::ScenesNameArray.size() &&
            SceneNames::ScenesNameArray[static_cast<std::size_t>(i)] == name)
            return static_cast<SceneID>(i);
    return SceneID::END;
}

SceneBase* SceneManager::GetScene(engine::Scene& scene) {
    // The first root object that carries a SceneBase wins, on itself before its children.
    for (engine::GameObject* root : scene.RootObjects()) {
        if (SceneBase* found = root->GetComponent<SceneBase>()) return found;
        if (SceneBase* found = root->GetComponentInChildren<SceneBase>()) return found;
    }
    return nullptr;
}

// ---- overlays ----

void SceneManager::ShowLoading(bool loadingAnimationEnabled, float opacity,
                               std::function<void()> onComplete) {
    if (!loadingShield) {
        Log::Warning("[scenes] SceneManager has no loadingShield; set it in the boot scene");
        return;
    }
    // `onComplete` is handed to the shield, so without a shield it is not called.
    loadingShield->Show(loadingAnimationEnabled, opacity, std::move(onComplete));
}

void SceneManager::HideLoading() {
    if (!loadingShield) {
        Log::Warning("[scenes] SceneManager has no loadingShield; set it in the boot scene");
        return;
    }
    loadingShield->Hide();
}

void SceneManager::HideSplash() {
    if (!loadingScreen) return;
    engine::Transform* parent = loadingScreen->transform().Parent();
    if (!parent) {
        Log::Warning("[scenes] the splash image '", loadingScreen->gameObject().Name(),
                     "' has no parent object to stand for the splash overlay; HideSplash does nothing");
        return;
    }
    // An inactive overlay has already been hidden, so there is nothing to fade.
    if (!parent->gameObject().ActiveSelf()) return;
    // Not kept: a second call during the fade starts a second fade to the same end.
    engine::GameObject& overlay = parent->gameObject();
    // Owned by the overlay because the completion holds a plain reference to it.
    engine::Tween::Fade(*loadingScreen, 0.0f, SplashFadeDuration).SetOwner(overlay).OnComplete([&overlay] {
        overlay.SetActive(false);
    });
}

// ---- engine hooks ----

void SceneManager::VisitFields(engine::FieldVisitor& v) {
    v("loadingScreen", loadingScreen);
    v("popupShield", popupShield);
    v("loadingShield", loadingShield);
}

void SceneManager::Awake() {
    // The notice goes to the instance handed out at this moment, which is this component.
    engine::Ref<SceneManager> self = Instance();
    _loadedHandler =
        engine::World::Current().AddSceneLoadedHandler([self](engine::Scene& scene, engine::LoadSceneMode) {
            if (self) self->OnEngineSceneLoaded(scene);
        });
    auto node = [this](const char* name) {
        engine::GameObject& go = engine::GameObject::Create(name, &gameObject().GetScene());
        go.transform().SetParent(&transform());
        return engine::Ref<engine::Transform>(&go.transform());
    };
    _pool = node("pool");
    _sceneNode = node("scenes");
    _popupNode = node("popups");
    // Comes last, as adopted roots are placed under the nodes made above.
    AdoptOpenScenes();
}

void SceneManager::OnDestroy() {
    if (_loadedHandler != 0) engine::World::Current().RemoveSceneLoadedHandler(_loadedHandler);
    _loadedHandler = 0;
    Singleton<SceneManager>::OnDestroy();
}

void SceneManager::Update() {
    // The key goes to one root only: the topmost popup, or the topmost scene when no popup is
    // listed. It is handled while a request runs too; whatever it asks for joins the queue.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        if (!_visiblePopups.empty() && _visiblePopups.back())
            _visiblePopups.back()->OnBackButtonPressed();
        else if (!_visiblePopups.empty())
            ;  // a destroyed popup takes the key and does nothing with it
        else if (!_visibleScenes.empty() && _visibleScenes.back())
            _visibleScenes.back()->OnBackButtonPressed();
    }
    CheckPendingLoad();
    // While a request is in progress the queue waits, so each request finds the lists as the one
    // before left them.
    if (_action || _actions.empty()) return;
    _action = std::move(_actions.front());
    _actions.pop_front();
    StartAction();
}

// ---- the state machine ----

void SceneManager::EndAction() {
    // The finished action is kept in _endedAction instead of being destroyed here. EndAction can
    // run deep inside StartAction or ShowLoaded, for instance when AnimateIn reports at once, and
    // those callers still hold references into the action and its data.
    if (_action) _endedAction = std::move(_action);
    _pendingLoad.reset();
    _pendingLoadName.clear();
}

void SceneManager::EndFailedRequest() {
    if (!_action || _action->Type != ActionType::OpenPopup) return EndAction();
    // An open of a popup that brought no popup leaves the popups as they were: the shield it showed goes
    // when none is listed, and the popup hidden for the new one comes back (its animate-in ends the request).
    _pendingLoad.reset();
    _pendingLoadName.clear();
    std::erase_if(_visiblePopups, [](const engine::Ref<Popup>& p) { return !p; });
    if (_visiblePopups.empty()) {
        if (popupShield) popupShield->Hide();
        return EndAction();
    }
    Popup& top = *_visiblePopups.back();
    // A top popup that is still active needs no animation, so no report would come to end the
    // request.
    if (top.gameObject().ActiveSelf()) return EndAction();
    top.gameObject().SetActive(true);
    Guard("AnimateIn", top, [&] { top.AnimateIn(); });
}

bool SceneManager::Guard(const char* what, SceneBase& root, const std::function<void()>& call) {
    // False means that the call failed and the request has already been ended, so a caller must
    // not go on with it.
    if (engine::Guarded({"scenes", what, root.Id(), "the request is ended so the next one can start"}, call))
        return true;
    EndAction();
    return false;
}

void SceneManager::StartAction() {
    Action& action = *_action;
    switch (action.Type) {
        case ActionType::OpenScene:
        case ActionType::PreloadScene:
            // Opening and preloading share the load and part only in OnSceneLoaded.
            LoadScene(static_cast<SceneAction&>(action).SceneId);
            return;
        case ActionType::CloseScene: {
            const SceneID id = static_cast<SceneAction&>(action).SceneId;
            Scene* target = nullptr;
            if (id == SceneID::END) {
                if (_visibleScenes.empty()) return EndAction();
                target = _visibleScenes.back().Get();
                // Off the list before the animation starts; the root itself is pooled or destroyed
                // when OnSceneAnimatedOut is reported.
                _visibleScenes.pop_back();
            } else {
                SceneBase* root = GetLoadedScene(id);
                // Only Scenes are closed this way. A root without a Scene component ends the
                // request unchanged.
                target = root ? root->GetComponent<Scene>() : nullptr;
                if (!target) return EndAction();
                std::erase(_visibleScenes, engine::Ref<Scene>(target));
            }
            if (!target) return EndAction();
            if (!Guard("AnimateOut", *target, [&] { target->AnimateOut(); })) return;
            return;
        }
        case ActionType::CloseScenes:
            // The scenes go without AnimateOut, so there is no report to wait for and the request
            // ends in this call.
            for (const auto& scene : std::vector(_visibleScenes))
                if (scene) ConsumeScene(*scene);
            _visibleScenes.clear();
            return EndAction();
        case ActionType::ReloadScene:
            ReloadSceneStart(static_cast<SceneReloadAction&>(action));
            return;
        case ActionType::ReloadScenes: {
            const auto scenes = _visibleScenes;
            for (const auto& scene : scenes) {
                if (!scene) continue;
                // Queued in list order and opened as Additive, so that no scene replaces the one
                // reopened before it: with A and B visible, A opens first and B goes on top again.
                // The new opens carry no data.
                OpenScene(scene->ID(), {}, SceneOpenType::Additive);
                ConsumeScene(*scene);
            }
            _visibleScenes.clear();
            return EndAction();
        }
        case ActionType::OpenPopup: {
            const SceneID id = static_cast<PopupOpenAction&>(action).SceneId;
            SceneBase* existing = GetLoadedScene(id);
            // A popup already showing is not opened a second time, and its data is not replaced.
            if (existing && existing->gameObject().ActiveSelf()) return EndAction();
            if (_visiblePopups.empty()) {
                if (popupShield) popupShield->Show(0.8f, {});
                LoadScene(id);
                return;
            }
            Popup* top = _visiblePopups.back().Get();
            if (!top) {
                // A destroyed popup cannot animate out, so the load starts without waiting for a
                // report.
                _visiblePopups.pop_back();
                LoadScene(id);
                return;
            }
            // The new popup is not loaded yet: OnSceneAnimatedOut does that once this one has gone
            // out of view.
            Guard("AnimateOut", *top, [&] { top->AnimateOut(); });
            return;
        }
        case ActionType::ClosePopup:
        case ActionType::ClosePopups: {
            // A popup destroyed behind the manager's back is no longer listed; if it was the last, the
            // shield goes with it.
            const bool listed = !_visiblePopups.empty();
            std::erase_if(_visiblePopups, [](const engine::Ref<Popup>& p) { return !p; });
            if (_visiblePopups.empty()) {
                if (listed && popupShield) popupShield->Hide();
                return EndAction();
            }
            Popup* top = _visiblePopups.back().Get();
            // Removed before the animation, because AnimateOut may report within the call, and
            // OnSceneAnimatedOut then takes the back of the list as the popup to bring back.
            _visiblePopups.pop_back();
            // The shield's fade starts together with the popup's animation.
            const bool last = _visiblePopups.empty();
            // `last` is worked out beforehand, since a report inside this call can change the
            // list. When ClosePopups has more popups beneath, the shield is hidden in
            // OnSceneAnimatedOut instead.
            const bool ok = Guard("AnimateOut", *top, [&] { top->AnimateOut(); });
            if (ok && last && popupShield) popupShield->Hide();
            return;
        }
    }
}

void SceneManager::LoadScene(SceneID sceneId) {
    const std::string& name = SceneNames::GetSceneName(sceneId);
    if (name == SceneNames::INVALID_SCENE) {
        Log::Error("[scenes] scene id ", static_cast<int>(sceneId),
                   " has no loadable scene name (only ids from 1 below END do); the request is ended");
        return EndFailedRequest();
    }
    auto it = _scenes.find(name);
    if (it != _scenes.end() && !it->second)
        _scenes.erase(it), it = _scenes.end();  // a root destroyed elsewhere
    if (it == _scenes.end()) {
        // The name marks the load this request waits for, and OnEngineSceneLoaded compares each
        // loaded scene with it. The load is additive so that the scenes already loaded stay.
        _pendingLoadName = name;
        _pendingLoad = engine::World::Current().LoadSceneAsync(name, engine::LoadSceneMode::Additive);
        return;
    }
    SceneBase& root = *it->second;
    // An active root is already open, so the request ends without calling Init again.
    if (root.gameObject().ActiveSelf()) return EndAction();
    // A pooled root is switched on and then follows the same path as a freshly loaded one.
    root.gameObject().SetActive(true);
    OnSceneLoaded(root);
}

void SceneManager::CheckPendingLoad() {
    // Only a failed load is dealt with here; a successful one arrives through the handler set in
    // Awake.
    if (!_action || !_pendingLoad || !_pendingLoad->isDone || !_pendingLoad->failed) return;
    Log::Error("[scenes] scene '", _pendingLoadName, "' could not be loaded; the request is ended");
    EndFailedRequest();
}

void SceneManager::OnEngineSceneLoaded(engine::Scene& scene) {
    const std::string name = scene.Name();
    SceneBase* root = GetScene(scene);
    if (!root) {
        // The scene stays loaded, as nothing of it is registered. A request waiting for it would wait for
        // ever, so it is ended with an error instead.
        if (_action && _pendingLoadName == name) {
            Log::Error(
                "[scenes] scene '", name,
                "' loaded without a scene root (Scene or Popup on its root object); the request is ended");
            EndFailedRequest();
        }
        return;
    }
    if (auto it = _scenes.find(name); it != _scenes.end() && it->second && it->second.Get() != root) {
        Log::Warning("[scenes] scene '", name,
                     "' was loaded again while its root is registered; the new copy is dropped");
        engine::World::Current().UnloadSceneAsync(scene);
        return;
    }
    // The object takes the scene's name because ConsumeScene and ShowLoaded unregister a root by
    // its object's name, which must match the key in _scenes.
    root->gameObject().SetName(name);
    Register(name, *root);
    if (_pendingLoadName == name) {
        _pendingLoad.reset();
        _pendingLoadName.clear();
    }
    OnSceneLoaded(*root);
    // Unloading comes last, after the request has moved its root out of the scene and under one of
    // the manager's nodes.
    engine::World::Current().UnloadSceneAsync(scene);
}

void SceneManager::Place(SceneBase& root, engine::Transform& node) {
    root.transform().SetParent(&node);
}

void SceneManager::Register(const std::string& name, SceneBase& root) {
    _scenes[name] = &root;
}

template <class Root>
void SceneManager::ShowLoaded(std::vector<engine::Ref<Root>>& visible, SceneBase& root, SceneID id,
                              const std::any& data, std::size_t at, const char* refusal,
                              bool replaceVisible) {
    // The cast tells scenes from popups: a root of the wrong kind is consumed and the request ends
    // with `refusal` in the log.
    auto* shown = dynamic_cast<Root*>(&root);
    if (!shown) {
        Log::Error("[scenes] the root of '", root.gameObject().Name(), "' ", refusal);
        ConsumeScene(root);
        return EndFailedRequest();
    }
    constexpr bool popup = std::is_same_v<Root, Popup>;
    if (replaceVisible) {
        // Replaced roots leave at once, without AnimateOut: those that stay alive go to the pool,
        // the rest are unregistered and destroyed.
        for (const auto& other : std::vector(visible)) {
            if (!other) continue;
            if (other->AliveAfterClose()) {
                Place(*other, *_pool);
                other->gameObject().SetActive(false);
            } else {
                Unregister(other->gameObject().Name());
                engine::Destroy(other->gameObject());
            }
        }
        visible.clear();
    }
    Place(root, popup ? *_popupNode : *_sceneNode);
    root.SetID(id);
    if constexpr (popup) {
        // A popup hidden beneath a newer one is brought back on top: listed once, drawn above the rest.
        std::erase(visible, engine::Ref<Root>(shown));
        root.transform().SetAsLastSibling();
    }
    // With three roots listed, `at` 1 makes the new root the second; 5, or the huge value the
    // callers use for the end, is cut to 3 and appends it.
    visible.insert(visible.begin() + static_cast<std::ptrdiff_t>(std::min(at, visible.size())),
                   engine::Ref<Root>(shown));
    // A failed Init has already ended the request, so no animation may start for it.
    if (!Guard("Init", root, [&] { root.Init(data); })) return;
    Guard("AnimateIn", root, [&] { root.AnimateIn(); });
}

void SceneManager::OnSceneLoaded(SceneBase& root) {
    if (!_action) return;
    Action& action = *_action;
    constexpr std::size_t last = static_cast<std::size_t>(-1);
    switch (action.Type) {
        case ActionType::OpenScene: {
            auto& open = static_cast<SceneOpenAction&>(action);
            return ShowLoaded(_visibleScenes, root, open.SceneId, open.Data, last,
                              "is not a Scene; open popups with OpenPopup",
                              open.OpenType == SceneOpenType::Single);
        }
        case ActionType::ReloadScene: {
            // A negative index would turn into a huge std::size_t and land at the end, so it is
            // raised to 0 first.
            auto& reload = static_cast<SceneReloadAction&>(action);
            return ShowLoaded(_visibleScenes, root, reload.SceneId, reload.Data,
                              static_cast<std::size_t>(std::max(reload.Index, 0)),
                              "is not a Scene and cannot be reloaded");
        }
        case ActionType::OpenPopup: {
            auto& open = static_cast<PopupOpenAction&>(action);
            return ShowLoaded(_visiblePopups, root, open.SceneId, open.Data, last,
                              "is not a Popup; open scenes with OpenScene");
        }
        case ActionType::PreloadScene:
            // The root waits in the pool, inactive but registered, so a later open finds it in
            // _scenes and shows it without loading.
            Place(root, *_pool);
            root.gameObject().SetActive(false);
            root.SetID(static_cast<SceneAction&>(action).SceneId);
            return EndAction();
        default:
            return;  // no request in progress expects a loaded root
    }
}

void SceneManager::OnSceneAnimatedIn(SceneBase*) {
    // The reporting root is not examined: with one request at a time, the report is taken as the
    // current request's.
    if (_action) EndAction();
}

void SceneManager::OnSceneAnimatedOut(SceneBase* scene) {
    if (!_action) return;
    if (!scene) {
        Log::Error("[scenes] an animation reported the end of no scene root; the request is ended");
        return EndAction();
    }
    Action& action = *_action;
    switch (action.Type) {
        case ActionType::CloseScene:
            ConsumeScene(*scene);
            return EndAction();
        case ActionType::OpenPopup:
            // The replaced popup stays listed, hidden beneath the new one.
            scene->gameObject().SetActive(false);
            LoadScene(static_cast<PopupOpenAction&>(action).SceneId);
            return;
        case ActionType::ClosePopup: {
            ConsumeScene(*scene);
            // Destroyed popups are dropped from the back until a living one, or none, is left to
            // bring back.
            while (!_visiblePopups.empty() && !_visiblePopups.back())
                _visiblePopups.pop_back();
            if (_visiblePopups.empty()) return EndAction();
            Popup& top = *_visiblePopups.back();
            top.gameObject().SetActive(true);
            // The request goes on until the popup brought back reports its own animate-in.
            Guard("AnimateIn", top, [&] { top.AnimateIn(); });
            return;
        }
        case ActionType::ClosePopups:
            ConsumeScene(*scene);
            // Only the topmost popup was animated; those beneath it are consumed without an
            // animation.
            for (const auto& popup : std::vector(_visiblePopups))
                if (popup) ConsumeScene(*popup);
            _visiblePopups.clear();
            if (popupShield) popupShield->Hide();
            return EndAction();
        default:
            return;
    }
}

void SceneManager::ConsumeScene(SceneBase& root) {
    if (root.AliveAfterClose()) {
        // A root kept alive stays in _scenes, so the next open reuses it.
        root.gameObject().SetActive(false);
        Place(root, *_pool);
        return;
    }
    // Unregistered under its object's name, so that lookups stop finding it and the next open
    // loads the scene afresh.
    Unregister(root.gameObject().Name());
    engine::Destroy(root.gameObject());
}

void SceneManager::ReloadSceneStart(SceneReloadAction& action) {
    const std::string& name = SceneNames::GetSceneName(action.SceneId);
    auto it = _scenes.find(name);
    SceneBase* root = it == _scenes.end() ? nullptr : it->second.Get();
    if (!root || !root->gameObject().ActiveSelf()) return EndAction();
    if (root->AliveAfterClose()) {
        // A root kept alive is not loaded again: its reload is an Init with the new data, with no
        // animation, so the request ends here.
        if (Guard("Init", *root, [&] { root->Init(action.Data); })) EndAction();
        return;
    }
    // Read while the old root still exists; ShowLoaded later uses it as the position in the
    // visible list.
    action.Index = static_cast<std::int32_t>(root->transform().GetSiblingIndex());
    if (auto* scene = dynamic_cast<Scene*>(root)) std::erase(_visibleScenes, engine::Ref<Scene>(scene));
    // The old root must leave _scenes before the load, or OnEngineSceneLoaded could take the new
    // root for a second copy and drop it.
    Unregister(name);
    engine::Destroy(root->gameObject());
    _pendingLoadName = name;
    _pendingLoad = engine::World::Current().LoadSceneAsync(name, engine::LoadSceneMode::Additive);
}

void SceneManager::AdoptOpenScenes() {
    engine::World& world = engine::World::Current();
    // Roots in scenes that are already open when the manager wakes are listed as if requests had
    // opened them, but get neither Init nor AnimateIn.
    for (std::size_t i = 0; i < world.SceneCount(); ++i) {
        engine::Scene& scene = world.GetSceneAt(i);
        SceneBase* root = GetScene(scene);
        if (!root) continue;
        // A root adopted a moment ago now sits under our own nodes; it is not a new scene.
        const bool known = std::any_of(_scenes.begin(), _scenes.end(),
                                       [&](const auto& e) { return e.second.Get() == root; });
        if (known) continue;
        // A scene whose name is not in the table gets END as its id.
        root->SetID(GetSceneID(scene.Name()));
        root->gameObject().SetName(scene.Name());
        Register(scene.Name(), *root);
        if (auto* s = dynamic_cast<Scene*>(root)) {
            _visibleScenes.emplace_back(s);
            Place(*root, *_sceneNode);
        } else if (auto* p = dynamic_cast<Popup*>(root)) {
            _visiblePopups.emplace_back(p);
            Place(*root, *_popupNode);
        }
        world.UnloadSceneAsync(scene);
        if (popupShield) popupShield->transform().SetSiblingIndex(_sceneNode->GetSiblingIndex());
    }
}

}  // namespace Pelorin

// The World's objects: making them, matching their components' hooks to their state (Awake, OnEnable,
// OnDisable), destroying them at the end of the frame, and cloning. The frame loop is in World.cpp, the
// scenes in WorldScenes.cpp.
#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "engine/core/FieldTape.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Packs the index into the high 32 bits and the generation into the low 32, so index 3 with
// generation 2 gives 12884901890. CloneTree and Clone must build their keys the same way, or the
// remap lookup misses.
std::uint64_t Key(ObjectId id) {
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

}  // namespace

// ---- objects ----

GameObject& World::NewObject(std::string name, Scene* scene) {
    // A null scene means the active one, and asking for that makes an "Untitled" scene when there
    // is none.
    Scene& target = scene ? *scene : ActiveScene();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), target));
    GameObject& go = *owned;
    // Taken before the push, so it equals the slot the object is about to get. DestroyNow relies
    // on this index to remove objects without a search.
    go._worldIndex = _objects.size();
    _objects.push_back(std::move(owned));
    // Each object begins as a root of its scene, even one that CloneTree parents a moment later.
    target._roots.push_back(&go);
    return go;
}

// Enters the component in the frame lists that its type has hooks for. The kHas flags must be set
// along with the entries, because CompactLists drops an entry whose flag is missing. The start
// list is filled later, in ReconcileObject, when the component first becomes enabled.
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

// Compares what each component should be with what it was last told, and runs only the hooks that
// close the gap, so calling it again without a change does nothing. The loop goes by index because
// a hook may attach components to this object.
void World::ReconcileObject(GameObject& go) {
    if (_suspendHooks > 0 || go._dying) return;
    for (std::size_t i = 0; i < go._components.size(); ++i) {
        Component& c = *go._components[i];
        if (c._flags & (Component::kDying | Component::kDestroyRequested)) continue;
        // Awake depends on the object being active, not on the component's own enabled switch. The
        // flag is set before the call, so a nested reconcile from inside Awake cannot run it
        // twice.
        if (go.ActiveInHierarchy() && !(c._flags & Component::kAwoken)) {
            c._flags |= Component::kAwoken;
            Guarded({"engine", "Awake", c.Id()}, [&] { c.Awake(); });
        }
        // A hook may have changed the object's state: decide from what holds now.
        const bool want = c._enabled && go.ActiveInHierarchy() && (c._flags & Component::kAwoken);
        const bool has = (c._flags & Component::kEnabledNotified) != 0;
        if (want && !has) {
            c._flags |= Component::kEnabledNotified;
            // A component that is disabled and enabled again before its Start still has
            // kPendingStart, so it is not listed a second time.
            if (!(c._flags & (Component::kStarted | Component::kPendingStart))) {
                c._flags |= Component::kPendingStart;
                _startList.push_back(&c);
            }
            Guarded({"engine", "OnEnable", c.Id()}, [&] { c.OnEnable(); });
        } else if (!want && has) {
            // Cleared before the hook for the same reason the other flags are set first: a nested
            // call must see the new state.
            c._flags &= ~Component::kEnabledNotified;
            Guarded({"engine", "OnDisable", c.Id()}, [&] { c.OnDisable(); });
        }
    }
}

// Parents are handled before their children, so a parent's Awake and OnEnable come before those of
// its subtree.
void World::Reconcile(GameObject& root) {
    if (_suspendHooks > 0 || root._dying) return;
    ReconcileObject(root);
    // Copy: hooks may re-parent children while we walk.
    const std::vector<Transform*> children = root._transform._children;
    // A child that a hook has moved to another parent meanwhile is passed over.
    for (Transform* child : children)
        if (child->_parent == &root._transform) Reconcile(child->gameObject());
}

void World::RequestDestroy(GameObject& object, float delay) {
    if (delay > 0.0f) {
        // The due time is on the scaled game clock: a delay of 2 asked for at time 10 falls due at
        // 12, later in real time if the game runs slowly. An id is stored instead of a pointer
        // because the target may be gone by then; EndOfFrame drops ids that no longer resolve.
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
    // kDestroyRequested is left unset here on purpose: DestroyNow skips components that already
    // carry it.
    _destroyQueue.push_back(component.Id());
}

void World::DestroyObjectTree(GameObject& go, std::vector<GameObject*>& objects,
                              std::vector<Component*>& comps) {
    // Already collected, either through a parent or because the object was queued twice.
    if (go._dying) return;
    go._dying = true;
    objects.push_back(&go);
    for (auto& c : go._components)
        comps.push_back(c.get());
    for (Transform* child : go._transform._children)
        DestroyObjectTree(child->gameObject(), objects, comps);
}

// Works in fixed phases: collect, run hooks, mark and unlist, detach, free. Hooks can reach every
// other target because nothing is freed until all of them have run.
void World::DestroyNow(std::vector<Object*>& targets) {
    std::vector<GameObject*> objects;
    std::vector<Component*> comps;
    std::vector<GameObject*> roots;  // the trees to detach from their parents
    // Whole objects first, so that a component queued on its own and with its object is destroyed once.
    for (Object* o : targets) {
        // If a child is queued ahead of its parent, both become roots here, but the parent's walk
        // stops at the child, so each object is collected once. In the other order the child is
        // already dying and is skipped.
        if (auto* go = dynamic_cast<GameObject*>(o); go && !go->_dying) {
            roots.push_back(go);
            DestroyObjectTree(*go, objects, comps);
        }
    }
    for (Object* o : targets) {
        auto* c = dynamic_cast<Component*>(o);
        if (!c || (c->_flags & (Component::kDying | Component::kDestroyRequested)) || c->gameObject()._dying)
            continue;
        // Marks the component as collected, so a second entry for it in the targets is ignored.
        c->_flags |= Component::kDestroyRequested;
        comps.push_back(c);
    }
    // Hooks first, while everything still exists.
    for (Component* c : comps) {
        // Only a component that was told OnEnable gets OnDisable, and only an awoken one gets
        // OnDestroy. Objects that never went live therefore disappear silently.
        if (c->_flags & Component::kEnabledNotified) {
            c->_flags &= ~Component::kEnabledNotified;
            Guarded({"engine", "OnDisable", c->Id()}, [&] { c->OnDisable(); });
        }
        if (c->_flags & Component::kAwoken)
            Guarded({"engine", "OnDestroy", c->Id()}, [&] { c->OnDestroy(); });
    }
    for (Component* c : comps)
        c->_flags |= Component::kDying;
    // The frame lists hold raw pointers, so the dying components must leave them before anything
    // below frees memory.
    CompactLists();
    // Single components leave their objects.
    for (Component* c : comps) {
        GameObject& owner = c->gameObject();
        // Components of a dying object are freed with it; only those destroyed alone are erased
        // here.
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
        // Swap removal: with four objects and index 1, the last one moves into slot 1, which frees
        // the dying object, its index becomes 1, and the emptied slot 3 is popped. The index is
        // read first because the object is gone after the move. The order of _objects is therefore
        // not creation order.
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
    // There is no keep flag for this list: a component that is still disabled stays until it can
    // start.
    std::erase_if(_startList, [](Component* c) { return !c || (c->_flags & Component::kDying); });
    _listsDirty = false;
}

GameObject& World::Clone(const GameObject& original, Transform* parent) {
    Scene& scene = parent ? parent->gameObject().GetScene() : ActiveScene();
    std::vector<std::pair<Component*, Component*>> pairs;
    std::unordered_map<std::uint64_t, Object*> remap;
    GameObject* root = nullptr;
    // While this is above zero, Reconcile returns at once, so no Awake sees a clone whose fields
    // are not copied yet.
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
    // Fields are copied only after the whole tree exists, so a reference to an object cloned later
    // also finds its entry in remap.
    for (auto& [src, dst] : pairs)
        FieldTape::Record(*src).Play(*dst, mapper);
    // Must come before Reconcile, which would otherwise do nothing and leave the clone without its
    // hooks.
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
    // The object and its transform have separate ids, and a field may refer to either, so both are
    // mapped.
    remap[Key(src.Id())] = &go;
    remap[Key(st.Id())] = &go._transform;
    for (const auto& c : src._components) {
        if (c->_flags & Component::kDying) continue;
        std::unique_ptr<Component> copy = c->_type->create();
        Component* dst = copy.get();
        // Set before attaching, so the copy is never attached with a different enabled state from
        // its source.
        dst->_enabled = c->_enabled;
        go.Attach(std::move(copy), *c->_type);
        remap[Key(c->Id())] = dst;
        pairs.emplace_back(c.get(), dst);
    }
    // Only the outermost call's result is used; the recursive calls pass a dummy.
    out = &go;
    for (Transform* child : st._children) {
        GameObject* ignored = nullptr;
        CloneTree(child->gameObject(), &go._transform, scene, pairs, remap, ignored);
    }
}

}  // namespace engine

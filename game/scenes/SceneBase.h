// Scene roots: the component on a scene's root object that the scene manager finds after loading, initialises
// with the request's data, animates in and out, and hands the back key to. Every AnimateIn must end with
// SceneManager::OnSceneAnimatedIn and every AnimateOut with OnSceneAnimatedOut(root), at once or later.
#pragma once

#include <any>

#include "engine/core/GameObject.h"
#include "game/scenes/SceneID.h"

namespace Pelorin {

class SceneBase : public engine::Component {
public:
    // When set, closing keeps the root, inactive, in the manager's pool instead of destroying it.
    bool aliveAfterClose = false;

    bool AliveAfterClose() const { return aliveAfterClose; }
    SceneID ID() const { return _id; }
    void SetID(SceneID id) { _id = id; }

    // Called with the request's data before AnimateIn each time the root is opened or reloaded.
    virtual void Init(const std::any& data);
    virtual void OnBackButtonPressed();
    virtual void AnimateIn();
    virtual void AnimateOut();

    void VisitFields(engine::FieldVisitor& v) override { v("aliveAfterClose", aliveAfterClose); }

private:
    SceneID _id = SceneID::GameManager;
};

// A full-screen scene.
class Scene : public SceneBase {};

}  // namespace Pelorin

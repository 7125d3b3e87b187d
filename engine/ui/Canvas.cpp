#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {

// The enabled canvases of a World, in the order they were enabled.
struct CanvasRegistry final : Subsystem {
    std::vector<Canvas*> canvases;
};

bool ReferenceOn(Vector2 r) {
    return r.x > 0.0f && r.y > 0.0f;
}

// Position of an object in the hierarchy as a sortable path: scene, then sibling indices from the root down.
void HierarchyKey(const GameObject& go, std::vector<std::size_t>& key) {
    key.clear();
    for (const Transform* t = &go.transform(); t; t = t->Parent())
        key.push_back(t->GetSiblingIndex());
    const Scene& scene = go.GetScene();
    World& world = World::Current();
    std::size_t sceneIndex = world.SceneCount();  // the scene of surviving objects comes after the others
    for (std::size_t i = 0; i < world.SceneCount(); ++i)
        if (&world.GetSceneAt(i) == &scene) sceneIndex = i;
    key.push_back(sceneIndex);
    std::reverse(key.begin(), key.end());
}

// The enabled canvases in drawing order into `keyed` (the canvas, its hierarchy key). Its buffers are reused,
// and the sort is an insertion sort (stable, with no buffer of its own: there are a few canvases), so the
// canvases of a steady interface are sorted every frame without allocating.
void SortCanvases(std::vector<std::pair<Canvas*, std::vector<std::size_t>>>& keyed, std::size_t& count) {
    count = 0;
    World* world = World::CurrentOrNull();
    auto* registry = world ? world->FindSubsystem<CanvasRegistry>() : nullptr;
    if (!registry) return;
    if (keyed.size() < registry->canvases.size()) keyed.resize(registry->canvases.size());
    auto before = [](const auto& a, const auto& b) {
        if (a.first->sortOrder != b.first->sortOrder) return a.first->sortOrder < b.first->sortOrder;
        return a.second < b.second;
    };
    for (Canvas* c : registry->canvases) {
        keyed[count].first = c;
        HierarchyKey(c->gameObject(), keyed[count].second);
        for (std::size_t i = count; i > 0 && before(keyed[i], keyed[i - 1]); --i)
            std::swap(keyed[i], keyed[i - 1]);
        ++count;
    }
}

void Collect(GameObject& go, Canvas& canvas, const UIPlacement& placement, std::vector<UIDrawItem>& out) {
    for (const auto& c : go.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled())
            out.push_back({g, &canvas, placement});
    for (Transform* child : go.transform().Children()) {
        GameObject& cg = child->gameObject();
        if (!cg.ActiveSelf() || cg.GetComponent<Canvas>()) continue;  // a nested canvas is a root of its own
        Collect(cg, canvas, placement.Child(*child), out);
    }
}

}  // namespace

void Canvas::VisitFields(FieldVisitor& v) {
    v("sortOrder", sortOrder);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("scaleFactor", scaleFactor);
    if (!v.Checks()) return;
    // (0, 0) is the default that switches the reference off; a file that gives a reference gives one.
    if (v.Given("referenceResolution") && !ReferenceOn(referenceResolution))
        v.Invalid("referenceResolution", "two numbers above 0 (leave it out to scale by scaleFactor)");
    if (!ReferenceOn(referenceResolution) && !(scaleFactor > 0.0f))
        v.Invalid("scaleFactor", "a number above 0");
}

void Canvas::OnValidate() {
    if ((referenceResolution.x != 0.0f || referenceResolution.y != 0.0f) && !ReferenceOn(referenceResolution))
        Log::Error("[ui] Canvas on '", gameObject().Path(), "': referenceResolution (", referenceResolution.x,
                   ", ", referenceResolution.y,
                   ") needs both sides above 0; it is ignored, use (0, 0) to switch it off");
    if (!ReferenceOn(referenceResolution) && !(scaleFactor > 0.0f))
        Log::Error("[ui] Canvas on '", gameObject().Path(), "': scaleFactor ", scaleFactor,
                   " must be above 0; 1 is used");
}

void Canvas::OnEnable() {
    World& world = World::Current();
    world.GetSubsystem<CanvasRegistry>().canvases.push_back(this);
    // A user interface needs its touches routed.
    world.GetSubsystem<EventSystem>();
}

void Canvas::OnDisable() {
    if (auto* registry = World::Current().FindSubsystem<CanvasRegistry>())
        std::erase(registry->canvases, this);
}

float Canvas::ScaleFactor() const {
    if (ReferenceOn(referenceResolution)) {
        // Blending in log space makes a screen twice as wide and half as tall come out at 1 for a 0.5 match.
        const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        const float w = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
        const float h = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
        return std::exp2(w + (h - w) * m);
    }
    return scaleFactor > 0.0f ? scaleFactor : 1.0f;
}

UIPlacement Canvas::ScreenPlacement() const {
    const float s = ScaleFactor();
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    UIPlacement p;
    p.rect = Rect(-w / (2.0f * s), -h / (2.0f * s), w / s, h / s);
    p.localToScreen = glm::translate(Matrix4x4(1.0f), Vector3(w * 0.5f, h * 0.5f, 0.0f)) *
                      glm::scale(Matrix4x4(1.0f), Vector3(s, s, s));
    return p;
}

std::vector<Canvas*> Canvas::SortedCanvases() {
    std::vector<std::pair<Canvas*, std::vector<std::size_t>>> keyed;
    std::size_t count = 0;
    SortCanvases(keyed, count);
    std::vector<Canvas*> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(keyed[i].first);
    return out;
}

void Canvas::CollectDrawItems(std::vector<UIDrawItem>& out) {
    // Every frame draws the interface: the sorting's buffers stay for the next one.
    thread_local std::vector<std::pair<Canvas*, std::vector<std::size_t>>> keyed;
    std::size_t count = 0;
    SortCanvases(keyed, count);
    for (std::size_t i = 0; i < count; ++i)
        Collect(keyed[i].first->gameObject(), *keyed[i].first, keyed[i].first->ScreenPlacement(), out);
}

}  // namespace engine

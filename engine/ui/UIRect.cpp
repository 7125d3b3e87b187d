/*
 * Turns anchors, pivot, size delta and Transform into a rectangle and a matrix to screen pixels.
 * PlacementOf climbs the parents to a Canvas or the root, then Child composes one level at a time
 * on the way back down. No placement is stored here, so a query walks the chain again. Hit tests
 * and PlacePivotAt go the other way, through ScreenToLocal.
 */
#include "engine/ui/UIRect.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {

// These defaults differ from UIRect's own, which give a centred element of 100 by 100.
struct Layout {
    Vector2 anchorMin{0.0f, 0.0f};
    Vector2 anchorMax{1.0f, 1.0f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{0.0f, 0.0f};
};

Layout LayoutOf(const Transform& t) {
    Layout l;
    if (const UIRect* r = t.gameObject().GetComponent<UIRect>()) {
        l.anchorMin = r->anchorMin;
        l.anchorMax = r->anchorMax;
        l.pivot = r->pivot;
        l.sizeDelta = r->sizeDelta;
    }
    return l;
}

// The parent of everything that is not under a canvas: the screen in pixels.
UIPlacement ScreenRoot() {
    // The matrix stays the identity, so local units are pixels and the origin is the screen's
    // corner, not a pivot.
    UIPlacement p;
    p.rect = Rect(0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    return p;
}

}  // namespace

void UIRect::VisitFields(FieldVisitor& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("sizeDelta", sizeDelta);
}

Vector2 UIRect::AnchoredPosition() const {
    const Vector3 p = transform().LocalPosition();
    return {p.x, p.y};
}

void UIRect::SetAnchoredPosition(Vector2 position) {
    const Vector3 p = transform().LocalPosition();
    transform().SetLocalPosition({position.x, position.y, p.z});
}

std::array<Vector3, 4> UIPlacement::ScreenCorners() const {
    const Vector2 lo = rect.Min(), hi = rect.Max();
    return {LocalToScreen(lo), LocalToScreen({lo.x, hi.y}), LocalToScreen(hi), LocalToScreen({hi.x, lo.y})};
}

Vector3 UIPlacement::LocalToScreen(Vector2 local) const {
    return Vector3(localToScreen * Vector4(local.x, local.y, 0.0f, 1.0f));
}

bool UIPlacement::ScreenToLocal(Vector2 screen, Vector2& local) const {
    const float det = glm::determinant(localToScreen);
    // A zero scale on any axis, z included, gives a zero determinant; leaving here keeps the
    // inverse from dividing by it.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
    const Matrix4x4 inv = glm::inverse(localToScreen);
    // The screen point as a ray along the screen's depth, met with the element's plane (local z = 0).
    const Vector4 origin = inv * Vector4(screen.x, screen.y, 0.0f, 1.0f);
    const Vector4 dir = inv * Vector4(0.0f, 0.0f, 1.0f, 0.0f);
    // Edge-on, the ray runs along the plane, and the division below would blow up.
    if (std::fabs(dir.z) < 1e-6f) return false;
    const float t = -origin.z / dir.z;
    local = {origin.x + t * dir.x, origin.y + t * dir.y};
    return true;
}

bool UIPlacement::Contains(Vector2 screen) const {
    Vector2 local;
    return ScreenToLocal(screen, local) && rect.Contains(local);
}

Vector2 UIRect::AnchorReference(const Transform& t, const Rect& parentRect) {
    const Layout l = LayoutOf(t);
    const Vector2 aMin = parentRect.Min() + l.anchorMin * parentRect.Size();
    const Vector2 aMax = parentRect.Min() + l.anchorMax * parentRect.Size();
    return aMin + (aMax - aMin) * l.pivot;
}

UIPlacement UIPlacement::Child(const Transform& child) const {
    const Layout l = LayoutOf(child);
    const Vector2 aMin = rect.Min() + l.anchorMin * rect.Size();
    const Vector2 aMax = rect.Min() + l.anchorMax * rect.Size();
    // With a parent 800 wide, anchors 0 and 1 and a size delta of -20, the width is 780.
    const Vector2 size = aMax - aMin + l.sizeDelta;
    const Vector2 ref = aMin + (aMax - aMin) * l.pivot;
    const Vector3 lp = child.LocalPosition();
    // Applied right to left: scale, rotation, then the move, so both act about the pivot, which is
    // the local origin.
    const Matrix4x4 local = glm::translate(Matrix4x4(1.0f), Vector3(ref.x + lp.x, ref.y + lp.y, lp.z)) *
                            glm::mat4_cast(child.LocalRotation()) *
                            glm::scale(Matrix4x4(1.0f), child.LocalScale());
    UIPlacement out;
    // A 200 by 100 element with pivot (0, 1) spans x 0 to 200 and y -100 to 0.
    out.rect = Rect(-l.pivot.x * size.x, -l.pivot.y * size.y, size.x, size.y);
    out.localToScreen = localToScreen * local;
    return out;
}

UIPlacement UIRect::PlacementOf(const Transform& t) {
    // A Canvas ends the climb, so its parents are not visited here.
    if (const Canvas* canvas = t.gameObject().GetComponent<Canvas>()) return canvas->ScreenPlacement();
    const Transform* parent = t.Parent();
    return (parent ? PlacementOf(*parent) : ScreenRoot()).Child(t);
}

bool UIRect::PlacePivotAt(Transform& t, Vector2 screen) {
    if (t.gameObject().GetComponent<Canvas>()) return false;
    const UIPlacement parent = t.Parent() ? PlacementOf(*t.Parent()) : ScreenRoot();
    Vector2 local;
    if (!parent.ScreenToLocal(screen, local)) return false;
    const Vector2 ref = AnchorReference(t, parent.rect);
    const Vector3 lp = t.LocalPosition();
    // Reverses Child, which adds the local position to the reference: a point at 30 with the
    // reference at -50 gives 80.
    t.SetLocalPosition({local.x - ref.x, local.y - ref.y, lp.z});
    return true;
}

}  // namespace engine

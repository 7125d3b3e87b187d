// Layout of user-interface elements. A UIRect gives an element anchors in its parent's rectangle, a pivot and
// a size delta; together with the object's ordinary Transform this places the element: the local position's
// x and y are its pivot's offset from the anchor reference point, and its local rotation and scale apply
// about the pivot. Placements chain through the parents up to the nearest Canvas, which stands for the
// screen. This is what the renderer draws and what hit tests use. Depends on engine/core.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/Rect.h"

namespace engine {

// Where an element is: its rectangle in its own local space (the pivot is the origin) and the matrix from
// that space to screen pixels (origin bottom-left, y up).
struct UIPlacement {
    Rect rect;
    Matrix4x4 localToScreen{1.0f};

    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right of the local rectangle.
    std::array<Vector3, 4> ScreenCorners() const;
    Vector3 LocalToScreen(Vector2 local) const;
    // The point of the element's plane that shows at a screen point (seen straight along the screen's depth);
    // false when the element is edge-on or collapsed (a zero scale), and then `local` is untouched.
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;
    bool Contains(Vector2 screen) const;
    // Placement of a child element of this one, from the child's layout and Transform.
    UIPlacement Child(const Transform& child) const;
};

class UIRect final : public Component {
public:
    // Editor-set. Anchors and pivot are fractions of the parent's and the own rectangle; the size delta is
    // what the element is larger than the distance between its anchors.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};

    void VisitFields(FieldVisitor& v) override;

    // The local position's x and y.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    UIPlacement Placement() const { return PlacementOf(transform()); }
    Rect LocalRect() const { return Placement().rect; }
    Matrix4x4 LocalToScreenMatrix() const { return Placement().localToScreen; }
    std::array<Vector3, 4> ScreenCorners() const { return Placement().ScreenCorners(); }
    bool ContainsScreenPoint(Vector2 screen) const { return Placement().Contains(screen); }

    // Placement of any object's transform. An object without a UIRect fills its parent (anchors 0 to 1, no
    // size delta, pivot in the middle); a Canvas is the screen at the canvas's scale; an object outside any
    // canvas is laid out in the screen's pixels.
    static UIPlacement PlacementOf(const Transform& t);
    // The anchor reference point of `t` in its parent's local space, from the parent's rectangle.
    static Vector2 AnchorReference(const Transform& t, const Rect& parentRect);
    // Moves `t` (keeping its depth) so that its pivot shows at a screen point. False, with nothing changed,
    // for a Canvas or when the parent cannot map the point (edge-on or collapsed).
    static bool PlacePivotAt(Transform& t, Vector2 screen);
};

}  // namespace engine

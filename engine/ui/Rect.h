// An axis-aligned rectangle: its lower-left corner and its size, y up.
#pragma once

#include "engine/math/Vector.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Lower and left edges belong to the rectangle, upper and right ones to its neighbour, so two rectangles
    // that share an edge never both contain a point on it. A rectangle of negative size contains nothing.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine

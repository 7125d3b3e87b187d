// Debug lines: code draws wire shapes through Gizmos, which turns them into world-space segments in the
// current World's GizmoLines; a renderer may draw this frame's segments in its render phase, and the list is
// cleared at the end of every frame, so without a renderer (tests, headless runs) they are simply dropped.
// Depends on core's World and math's vectors. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/math/Vector.h"

namespace engine {

struct GizmoLine {
    Vector3 from;
    Vector3 to;
};

// The World's gizmo state: the current matrix and the segments drawn since the frame began.
class GizmoLines final : public Subsystem {
public:
    const std::vector<GizmoLine>& Lines() const { return _lines; }
    const Matrix4x4& Matrix() const { return _matrix; }
    void SetMatrix(const Matrix4x4& m) { _matrix = m; }
    // Appends a segment given in the current matrix's space.
    void Add(const Vector3& from, const Vector3& to);

    void OnEndOfFrame() override { _lines.clear(); }

private:
    Matrix4x4 _matrix{1.0f};
    std::vector<GizmoLine> _lines;
};

class Gizmos {
public:
    // Segments of a wire sphere: one circle in each of the three axis planes.
    static constexpr int CircleSegments = 32;

    // Shapes are placed by this matrix (identity at first); save it, set it, and restore it when done.
    static Matrix4x4 Matrix();
    static void SetMatrix(const Matrix4x4& matrix);

    static void DrawLine(const Vector3& from, const Vector3& to);
    static void DrawWireSphere(const Vector3& center, float radius);

    // The world-space segments drawn in this frame so far.
    static const std::vector<GizmoLine>& Lines();
};

}  // namespace engine

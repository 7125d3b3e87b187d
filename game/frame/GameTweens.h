// The rotation tweens of gameplay code (a character turning toward a station and back), made through one
// place so that each writes the `rotate` trace event as it starts. Depends on engine/tween.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace Pelorin {

class GameTweens {
public:
    // Turns the object's world rotation to `eulerDegrees` (the shortest way) over `duration` seconds.
    static engine::Tween Rotate(engine::Transform& target, const engine::Vector3& eulerDegrees,
                                float duration);
    // The same to a rotation; the trace gives its Euler angles.
    static engine::Tween Rotate(engine::Transform& target, const engine::Quaternion& rotation,
                                float duration);
};

}  // namespace Pelorin

// Registers the animation components under their scene-file names ("Anim.Animator",
// "Anim.AnimatorState", "Anim.TimelinePlayer").
#pragma once

namespace engine {
void RegisterAnimComponents();
}

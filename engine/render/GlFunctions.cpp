#include "engine/render/GlFunctions.h"

#include <SDL.h>

namespace engine::gl {

Status Functions::Load() {
    // A function pointer from SDL's void*: the platform guarantees the two have the same representation.
#define JOBRUNNER_GL_LOAD(fn, upper)                                            \
    fn = reinterpret_cast<PFNGL##upper##PROC>(SDL_GL_GetProcAddress("gl" #fn)); \
    if (!fn) return Status::Failure("the OpenGL function gl" #fn " is missing");
    JOBRUNNER_GL_FUNCTIONS(JOBRUNNER_GL_LOAD)
#undef JOBRUNNER_GL_LOAD
    return Status::Success();
}

}  // namespace engine::gl

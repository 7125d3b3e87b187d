// A linked OpenGL shader program with the locations of its uniforms, looked up once when it is built and
// kept in a struct of the program's own (`U`), so that drawing never asks for a uniform by name. Each
// uniform struct lists its names with `Fields()`. Internal to engine/render.
#pragma once

#include <string>

#include "engine/core/Status.h"
#include "engine/render/GlFunctions.h"

namespace engine::gl {

template <class U>
struct UniformField {
    const char* name;
    GLint U::*location;
};

// Compiles and links a program from the two sources, each after the version line and `defines` (lines of
// `#define NAME`, or empty); a failure gives the compiler's or linker's message.
Result<GLuint> LinkProgram(Functions& gl, const char* defines, const char* vertex, const char* fragment);

template <class U>
struct Program {
    GLuint id = 0;
    U u;

    Status Build(Functions& gl, const char* defines, const char* vertex, const char* fragment) {
        Result<GLuint> linked = LinkProgram(gl, defines, vertex, fragment);
        if (!linked) return linked.GetStatus();
        id = linked.Value();
        // A uniform that the compiler found unused reads -1, which OpenGL ignores when it is set.
        for (const UniformField<U>& f : U::Fields())
            u.*f.location = gl.GetUniformLocation(id, f.name);
        return Status::Success();
    }
    void Destroy(Functions& gl) {
        if (id) gl.DeleteProgram(id);
        id = 0;
    }
};

}  // namespace engine::gl

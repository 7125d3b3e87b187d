// A linked OpenGL shader program with the locations of its uniforms, looked up once when it is built and
// kept in a struct of the program's own (`U`), so that drawing never asks for a uniform by name. Each
// uniform struct lists its names with `Fields()`. Internal to engine/render.
#pragma once

#include <string>

#include "engine/render/GlFunctions.h"

namespace engine::gl {

template <class U>
struct UniformField {
    const char* name;
    GLint U::*location;
};

// Compiles and links a program from the two sources, each after the version line and `defines` (lines of
// `#define NAME`, or empty); 0 with the compiler's or linker's message.
GLuint LinkProgram(Functions& gl, const char* defines, const char* vertex, const char* fragment,
                   std::string& error);

template <class U>
struct Program {
    GLuint id = 0;
    U u;

    bool Build(Functions& gl, const char* defines, const char* vertex, const char* fragment,
               std::string& error) {
        id = LinkProgram(gl, defines, vertex, fragment, error);
        if (!id) return false;
        // A uniform that the compiler found unused reads -1, which OpenGL ignores when it is set.
        for (const UniformField<U>& f : U::Fields())
            u.*f.location = gl.GetUniformLocation(id, f.name);
        return true;
    }
    void Destroy(Functions& gl) {
        if (id) gl.DeleteProgram(id);
        id = 0;
    }
};

}  // namespace engine::gl

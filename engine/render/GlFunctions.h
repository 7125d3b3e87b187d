// The OpenGL 3.3 core functions the renderer uses, every one of them also in OpenGL ES 3.0 (WebGL2), loaded
// by hand through SDL_GL_GetProcAddress once a context is current (no loader library). Internal to
// engine/render.
#pragma once

#include <string>

#include <GL/glcorearb.h>

#include "engine/core/Status.h"

namespace engine::gl {

// X(name without the gl prefix, upper-case name for the PFNGL...PROC type)
#define JOBRUNNER_GL_FUNCTIONS(X)                                     \
    X(GetString, GETSTRING)                                           \
    X(GetIntegerv, GETINTEGERV)                                       \
    X(GetError, GETERROR)                                             \
    X(Viewport, VIEWPORT)                                             \
    X(ClearColor, CLEARCOLOR)                                         \
    X(Clear, CLEAR)                                                   \
    X(Enable, ENABLE)                                                 \
    X(Disable, DISABLE)                                               \
    X(BlendFuncSeparate, BLENDFUNCSEPARATE)                           \
    X(DepthFunc, DEPTHFUNC)                                           \
    X(DepthMask, DEPTHMASK)                                           \
    X(ColorMask, COLORMASK)                                           \
    X(CullFace, CULLFACE)                                             \
    X(FrontFace, FRONTFACE)                                           \
    X(PolygonOffset, POLYGONOFFSET)                                   \
    X(PixelStorei, PIXELSTOREI)                                       \
    X(ReadPixels, READPIXELS)                                         \
    X(Finish, FINISH)                                                 \
    X(Flush, FLUSH)                                                   \
    X(GenTextures, GENTEXTURES)                                       \
    X(DeleteTextures, DELETETEXTURES)                                 \
    X(BindTexture, BINDTEXTURE)                                       \
    X(ActiveTexture, ACTIVETEXTURE)                                   \
    X(TexImage2D, TEXIMAGE2D)                                         \
    X(TexParameteri, TEXPARAMETERI)                                   \
    X(TexParameterfv, TEXPARAMETERFV)                                 \
    X(GenBuffers, GENBUFFERS)                                         \
    X(DeleteBuffers, DELETEBUFFERS)                                   \
    X(BindBuffer, BINDBUFFER)                                         \
    X(BufferData, BUFFERDATA)                                         \
    X(BufferSubData, BUFFERSUBDATA)                                   \
    X(GenVertexArrays, GENVERTEXARRAYS)                               \
    X(DeleteVertexArrays, DELETEVERTEXARRAYS)                         \
    X(BindVertexArray, BINDVERTEXARRAY)                               \
    X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY)               \
    X(VertexAttribPointer, VERTEXATTRIBPOINTER)                       \
    X(DrawArrays, DRAWARRAYS)                                         \
    X(DrawElements, DRAWELEMENTS)                                     \
    X(DrawElementsInstanced, DRAWELEMENTSINSTANCED)                   \
    X(VertexAttribDivisor, VERTEXATTRIBDIVISOR)                       \
    X(CreateShader, CREATESHADER)                                     \
    X(ShaderSource, SHADERSOURCE)                                     \
    X(CompileShader, COMPILESHADER)                                   \
    X(GetShaderiv, GETSHADERIV)                                       \
    X(GetShaderInfoLog, GETSHADERINFOLOG)                             \
    X(DeleteShader, DELETESHADER)                                     \
    X(CreateProgram, CREATEPROGRAM)                                   \
    X(AttachShader, ATTACHSHADER)                                     \
    X(BindAttribLocation, BINDATTRIBLOCATION)                         \
    X(LinkProgram, LINKPROGRAM)                                       \
    X(GetProgramiv, GETPROGRAMIV)                                     \
    X(GetProgramInfoLog, GETPROGRAMINFOLOG)                           \
    X(DeleteProgram, DELETEPROGRAM)                                   \
    X(UseProgram, USEPROGRAM)                                         \
    X(GetUniformLocation, GETUNIFORMLOCATION)                         \
    X(Uniform1i, UNIFORM1I)                                           \
    X(Uniform1f, UNIFORM1F)                                           \
    X(Uniform2f, UNIFORM2F)                                           \
    X(Uniform3f, UNIFORM3F)                                           \
    X(Uniform4f, UNIFORM4F)                                           \
    X(UniformMatrix3fv, UNIFORMMATRIX3FV)                             \
    X(UniformMatrix4fv, UNIFORMMATRIX4FV)                             \
    X(GenFramebuffers, GENFRAMEBUFFERS)                               \
    X(DeleteFramebuffers, DELETEFRAMEBUFFERS)                         \
    X(BindFramebuffer, BINDFRAMEBUFFER)                               \
    X(FramebufferTexture2D, FRAMEBUFFERTEXTURE2D)                     \
    X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS)                 \
    X(GenRenderbuffers, GENRENDERBUFFERS)                             \
    X(DeleteRenderbuffers, DELETERENDERBUFFERS)                       \
    X(BindRenderbuffer, BINDRENDERBUFFER)                             \
    X(RenderbufferStorageMultisample, RENDERBUFFERSTORAGEMULTISAMPLE) \
    X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER)               \
    X(BlitFramebuffer, BLITFRAMEBUFFER)                               \
    X(DrawBuffers, DRAWBUFFERS)                                       \
    X(ReadBuffer, READBUFFER)

// A table of function pointers, one for each entry of the list above and named as in OpenGL
// without the prefix, so glClear is called through the member Clear. The members and the loading
// code both come from that one list, so a new function needs a single new line there and the two
// cannot drift apart. Load must succeed, with the context current, before any member is called. It
// stops at the first function it cannot find: the entries before that one are then set, and on a
// fresh table those after it are still null, so a table whose Load failed is not fit for drawing.
struct Functions {
// Builds one member from one entry: X(Clear, CLEAR) becomes "PFNGLCLEARPROC Clear = nullptr;". The
// type comes from glcorearb.h and carries the function's full signature, so calls through the
// member are checked by the compiler. The preprocessor cannot change case, which is why each entry
// spells its name twice. The two spellings must belong together: an unknown upper-case name does
// not compile, but the name of another function does, and the pointer would then be called with
// the wrong signature. The null default marks an entry that has not been loaded.
#define JOBRUNNER_GL_MEMBER(name, upper) PFNGL##upper##PROC name = nullptr;
    // The list is handed the macro's bare name and applies it to every entry, which declares all
    // the members in list order. No semicolon follows, since each expansion brings its own. The
    // helper macro is dropped straight after use to keep it out of the files that include this
    // header, while the list itself stays defined because Load expands it again with a macro that
    // looks each function up. The order of the list has no effect on drawing; it only decides
    // which function is named when several are missing.
    JOBRUNNER_GL_FUNCTIONS(JOBRUNNER_GL_MEMBER)
#undef JOBRUNNER_GL_MEMBER

    // Loads every function from the current context; a failure names the first one missing.
    Status Load();
};

}  // namespace engine::gl

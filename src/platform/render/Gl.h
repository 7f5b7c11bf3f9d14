/*
 * Declares the GL entry points from a single table of names. The table is a macro that takes
 * another macro and applies it to each row; it is expanded here to declare the pointers and in the
 * source file to define and load them, so a new function needs just one new row. Control starts
 * with load, which must succeed before a pointer is called, since they all begin as null. After
 * that, code that owns GL objects compares its remembered generation with contextGeneration and
 * checks loaded before it reuses or deletes anything.
 */
#pragma once

// The OpenGL 3.3 core functions the renderer uses, loaded at run time through the window's
// procedure lookup. Constants and function types come from the Khronos header; the pointers live in
// `platform::gl` without their "gl" prefix: gl::Clear(GL_COLOR_BUFFER_BIT).

#include <GL/glcorearb.h>

#include <string>

namespace platform::gl {

// X(TYPE, Name): the pointer gl::Name of type PFNGL<TYPE>PROC, loaded from "gl<Name>".
#define ORBIT_GL_FUNCTIONS(X)                                         \
    X(GETSTRING, GetString)                                           \
    X(GETERROR, GetError)                                             \
    X(GETINTEGERV, GetIntegerv)                                       \
    X(VIEWPORT, Viewport)                                             \
    X(SCISSOR, Scissor)                                               \
    X(ENABLE, Enable)                                                 \
    X(DISABLE, Disable)                                               \
    X(CLEAR, Clear)                                                   \
    X(CLEARCOLOR, ClearColor)                                         \
    X(DEPTHMASK, DepthMask)                                           \
    X(DEPTHFUNC, DepthFunc)                                           \
    X(COLORMASK, ColorMask)                                           \
    X(BLENDFUNCSEPARATE, BlendFuncSeparate)                           \
    X(CULLFACE, CullFace)                                             \
    X(FRONTFACE, FrontFace)                                           \
    X(POLYGONOFFSET, PolygonOffset)                                   \
    X(PIXELSTOREI, PixelStorei)                                       \
    X(READPIXELS, ReadPixels)                                         \
    X(READBUFFER, ReadBuffer)                                         \
    X(DRAWBUFFERS, DrawBuffers)                                       \
    X(FINISH, Finish)                                                 \
    X(GENTEXTURES, GenTextures)                                       \
    X(DELETETEXTURES, DeleteTextures)                                 \
    X(BINDTEXTURE, BindTexture)                                       \
    X(TEXIMAGE2D, TexImage2D)                                         \
    X(TEXSUBIMAGE2D, TexSubImage2D)                                   \
    X(TEXPARAMETERI, TexParameteri)                                   \
    X(ACTIVETEXTURE, ActiveTexture)                                   \
    X(GENBUFFERS, GenBuffers)                                         \
    X(DELETEBUFFERS, DeleteBuffers)                                   \
    X(BINDBUFFER, BindBuffer)                                         \
    X(BUFFERDATA, BufferData)                                         \
    X(BUFFERSUBDATA, BufferSubData)                                   \
    X(GENVERTEXARRAYS, GenVertexArrays)                               \
    X(DELETEVERTEXARRAYS, DeleteVertexArrays)                         \
    X(BINDVERTEXARRAY, BindVertexArray)                               \
    X(ENABLEVERTEXATTRIBARRAY, EnableVertexAttribArray)               \
    X(VERTEXATTRIBPOINTER, VertexAttribPointer)                       \
    X(VERTEXATTRIBDIVISOR, VertexAttribDivisor)                       \
    X(DRAWELEMENTS, DrawElements)                                     \
    X(DRAWELEMENTSINSTANCED, DrawElementsInstanced)                   \
    X(DRAWARRAYS, DrawArrays)                                         \
    X(CREATESHADER, CreateShader)                                     \
    X(SHADERSOURCE, ShaderSource)                                     \
    X(COMPILESHADER, CompileShader)                                   \
    X(GETSHADERIV, GetShaderiv)                                       \
    X(GETSHADERINFOLOG, GetShaderInfoLog)                             \
    X(DELETESHADER, DeleteShader)                                     \
    X(CREATEPROGRAM, CreateProgram)                                   \
    X(ATTACHSHADER, AttachShader)                                     \
    X(LINKPROGRAM, LinkProgram)                                       \
    X(GETPROGRAMIV, GetProgramiv)                                     \
    X(GETPROGRAMINFOLOG, GetProgramInfoLog)                           \
    X(DELETEPROGRAM, DeleteProgram)                                   \
    X(USEPROGRAM, UseProgram)                                         \
    X(GETUNIFORMLOCATION, GetUniformLocation)                         \
    X(UNIFORM1I, Uniform1i)                                           \
    X(UNIFORM1F, Uniform1f)                                           \
    X(UNIFORM2F, Uniform2f)                                           \
    X(UNIFORM3F, Uniform3f)                                           \
    X(UNIFORM4F, Uniform4f)                                           \
    X(UNIFORMMATRIX3FV, UniformMatrix3fv)                             \
    X(UNIFORMMATRIX4FV, UniformMatrix4fv)                             \
    X(GENFRAMEBUFFERS, GenFramebuffers)                               \
    X(DELETEFRAMEBUFFERS, DeleteFramebuffers)                         \
    X(BINDFRAMEBUFFER, BindFramebuffer)                               \
    X(FRAMEBUFFERTEXTURE2D, FramebufferTexture2D)                     \
    X(FRAMEBUFFERRENDERBUFFER, FramebufferRenderbuffer)               \
    X(CHECKFRAMEBUFFERSTATUS, CheckFramebufferStatus)                 \
    X(GENRENDERBUFFERS, GenRenderbuffers)                             \
    X(DELETERENDERBUFFERS, DeleteRenderbuffers)                       \
    X(BINDRENDERBUFFER, BindRenderbuffer)                             \
    X(RENDERBUFFERSTORAGEMULTISAMPLE, RenderbufferStorageMultisample) \
    X(BLITFRAMEBUFFER, BlitFramebuffer)

// Builds one declaration from a row. The first argument is pasted into the type name and the
// second becomes the pointer's name, so the row CLEAR, Clear gives "extern PFNGLCLEARPROC Clear;".
// The two spellings must therefore agree: a wrong TYPE fails to compile or gives the pointer
// another signature, while a wrong Name is looked up in the driver under that wrong name.
#define ORBIT_GL_DECLARE(TYPE, Name) extern PFNGL##TYPE##PROC Name;
// Being extern, these lines reserve no storage, so the header can be included in many sources
// while the single set of pointers is defined in the source file. The helper macro is undefined
// straight afterwards, but the table itself stays defined because the source file expands it twice
// more.
ORBIT_GL_FUNCTIONS(ORBIT_GL_DECLARE)
#undef ORBIT_GL_DECLARE

using ProcLoader = void* (*)(const char* name);

// Fills every pointer; names the first function the driver lacks.
bool load(ProcLoader loader, std::string& error);

// Bumped each time the functions are loaded for a new context: GL objects remember the generation
// they were made in, so objects of a context that is gone are made again rather than reused.
unsigned contextGeneration();
// True from a successful load until unload. A failed load does not change it, so the result of
// load has to be checked as well. It says nothing about whether a context is current on the
// calling thread.
bool loaded();
// Marks the functions as unusable but does not clear the pointers or delete any GL object. Delete
// objects first if their context lives on: the texture code skips its delete calls once loaded()
// is false. The generation moves on here too, so after a first load gives 1, unload gives 2 and
// the next load 3, and a name made in generation 1 no longer matches.
void unload();

}  // namespace platform::gl

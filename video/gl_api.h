/*
 * Keeps the OpenGL calls in a table of function pointers built from two name lists. Each list is a
 * macro that applies X to its names, so whatever expands a list follows an edit to it. Here that
 * is Functions, whose fields bear the OpenGL names. Drawing code calls through the shared api
 * object, which has to be filled before the first call.
 */
#pragma once
// Inside the OpenGL table only: the OpenGL entry points it draws with, looked
// up by name through SDL once a context exists. The 79 that `init` needs, in
// the order it loads them, then those it uses only when the driver has them.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#define PN_GL_FUNCTIONS(X)                                                                                       \
  X(glGetString) X(glGetError) X(glViewport) X(glScissor) X(glEnable) X(glDisable) X(glClearColor)               \
  X(glClearDepth) X(glClear) X(glBlendFuncSeparate) X(glBlendEquation) X(glDepthFunc) X(glDepthMask) X(glFinish) \
  X(glGenTextures) X(glDeleteTextures) X(glBindTexture) X(glTexImage2D) X(glTexSubImage2D) X(glTexParameteri)    \
  X(glPixelStorei) X(glActiveTexture) X(glReadPixels) X(glCreateShader) X(glShaderSource) X(glCompileShader)     \
  X(glGetShaderiv) X(glGetShaderInfoLog) X(glCreateProgram) X(glAttachShader) X(glLinkProgram) X(glGetProgramiv) \
  X(glGetProgramInfoLog) X(glUseProgram) X(glGetUniformLocation) X(glUniform1i) X(glUniform1f) X(glUniform4f)    \
  X(glGenVertexArrays) X(glBindVertexArray) X(glGenBuffers) X(glBindBuffer) X(glBufferData)                      \
  X(glVertexAttribPointer) X(glEnableVertexAttribArray) X(glGenFramebuffers) X(glBindFramebuffer)                \
  X(glFramebufferRenderbuffer) X(glGenRenderbuffers) X(glBindRenderbuffer) X(glRenderbufferStorage)              \
  X(glCheckFramebufferStatus) X(glBlitFramebuffer) X(glDeleteFramebuffers) X(glDeleteRenderbuffers)              \
  X(glDeleteBuffers) X(glDeleteVertexArrays) X(glDeleteProgram) X(glDeleteShader) X(glProvokingVertex)           \
  X(glDrawArrays) X(glGetIntegerv) X(glRenderbufferStorageMultisample) X(glFramebufferTexture2D) X(glUniform2f)  \
  X(glGenerateMipmap) X(glGetFloatv) X(glGetStringi) X(glGenSamplers) X(glDeleteSamplers) X(glBindSampler)       \
  X(glSamplerParameteri) X(glSamplerParameterf) X(glGetTexImage) X(glTexImage2DMultisample) X(glDrawBuffer)      \
  X(glReadBuffer) X(glUniform2i) X(glUniform4fv)

// A driver may lack these, so a field from this list has to be checked before it is called. The
// core and ARB names are separate fields.
#define PN_GL_OPTIONAL_FUNCTIONS(X)                                                                               \
  X(glDebugMessageCallback) X(glDebugMessageCallbackARB) X(glDebugMessageControl) X(glDebugMessageControlARB)    \
  X(glDebugMessageInsert) X(glDebugMessageInsertARB) X(glGenQueries) X(glDeleteQueries) X(glQueryCounter)        \
  X(glGetQueryObjectiv) X(glGetQueryObjectui64v)

namespace plankrun::video::gl {

// decltype takes the pointer type from the header's prototype, which GL_GLEXT_PROTOTYPES makes
// visible; the operand is not evaluated, so this needs no link to the OpenGL library.
#define PN_GL_FIELD(name) decltype(&::name) name;
struct Functions {
  PN_GL_FUNCTIONS(PN_GL_FIELD)
  PN_GL_OPTIONAL_FUNCTIONS(PN_GL_FIELD)
};
#undef PN_GL_FIELD

// Written by hand to equal the number of names in PN_GL_FUNCTIONS; change both together.
inline constexpr int kRequiredFunctions = 79;

extern Functions api;

}  // namespace plankrun::video::gl

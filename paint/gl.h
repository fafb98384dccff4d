#pragma once
// OpenGL as both front ends paint with it: OpenGL 3.3 core in the desktop window (Mesa's libGL exports
// every entry point, so the prototypes are enough; no loader) and WebGL2, which is OpenGL ES 3.0, in
// the page. The shading language differs only in its first lines: every shader's source follows
// kGlslPrelude.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace hunt::paint {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslPrelude = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kGlslPrelude = "#version 330 core\n";
#endif

// A program from the two sources (without their version line), its problems said on stderr.
unsigned linkProgram(const char* vertex, const char* fragment);
// A picture on the GPU from RGBA bytes (rows from the top): smoothed, clamped at its edges.
unsigned uploadTexture(int width, int height, const unsigned char* rgba);

}  // namespace hunt::paint

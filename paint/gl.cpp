/*
 * Wraps the OpenGL calls that build shader programs and textures and hands back the names of the
 * objects, which the caller then owns. A failed compile or link is reported on stderr and the name
 * is returned all the same. A GL context must be current.
 */
#include "paint/gl.h"

#include <string>

#include "engine/diagnostics.h"

namespace hunt::paint {

namespace {

unsigned compile(GLenum kind, const char* source) {
  unsigned s = glCreateShader(kind);
  // The prelude goes first because GLSL wants #version ahead of everything else.
  const char* sources[] = {kGlslPrelude, source};
  glShaderSource(s, 2, sources, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    writeDiagnosticToStderr(std::string("a shader does not compile: ") + log);
  }
  return s;
}

}  // namespace

unsigned linkProgram(const char* vertex, const char* fragment) {
  unsigned p = glCreateProgram();
  unsigned v = compile(GL_VERTEX_SHADER, vertex), f = compile(GL_FRAGMENT_SHADER, fragment);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // A deleted shader lives on while it is attached, so the program keeps both until it goes
  // itself.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    writeDiagnosticToStderr(std::string("a shader program does not link: ") + log);
  }
  return p;
}

unsigned uploadTexture(int width, int height, const unsigned char* rgba) {
  unsigned id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Only level 0 is uploaded, and the default minifying filter needs mipmaps: without this the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

}  // namespace hunt::paint

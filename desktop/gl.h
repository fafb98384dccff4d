#pragma once
// OpenGL 3.3 core as the window uses it. Mesa's libGL exports every entry point, so the prototypes
// are enough; no loader.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

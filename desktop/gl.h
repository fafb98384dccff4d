#pragma once
// The window paints with the GL both front ends share (paint/gl.h).

#include "paint/gl.h"

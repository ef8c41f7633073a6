#pragma once

// Core-profile entry points come straight from libGL: Mesa and the vendor-neutral dispatch export
// every OpenGL 3.3 function, so no loader is needed on Linux.
#include <GL/gl.h>
#include <GL/glext.h>

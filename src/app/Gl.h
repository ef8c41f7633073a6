#pragma once

#ifdef __EMSCRIPTEN__
// The browser's WebGL2 is OpenGL ES 3.0: the same calls the renderer makes, under their ES names.
#include <GLES3/gl3.h>
inline void glClearDepth(double depth) {
    glClearDepthf(static_cast<float>(depth));
}
#else
// Core-profile entry points come straight from libGL: Mesa and the vendor-neutral dispatch export
// every OpenGL 3.3 function, so no loader is needed on Linux.
#include <GL/gl.h>
#include <GL/glext.h>
#endif

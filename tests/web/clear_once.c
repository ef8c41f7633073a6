// The baseline of the first-frame measure: the least a page of this compiler can do to show a
// WebGL2 frame (a context, one clear, presented when the callback returns).
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

int main(void) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attrs);
    if (context <= 0) return 1;
    emscripten_webgl_make_context_current(context);
    glClearColor(0.1f, 0.2f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EM_ASM(requestAnimationFrame(function() {
        window.starvane.firstFrameMs = performance.now();
    }););
    return 0;
}

#pragma once

#include "app/Gl.h"

namespace app {

// A colour + depth framebuffer of a fixed size, for captures and measurements that must not depend
// on the window's size or on whether it is visible.
class OffscreenTarget {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool Create(int width, int height);
    // The colour goes to a texture the interface can draw (the reward stages' views).
    bool CreateSampled(int width, int height);
    GLuint texture() const { return texture_; }
    void Bind() const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0, texture_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace app

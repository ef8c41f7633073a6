/*
 * Copies pixels from GL into a top-down, opaque RGBA image, which can then be saved as a PNG,
 * tested for visible content or compared with another image. The later steps work on the CPU copy
 * alone, so only the readback needs a GL context.
 */
#include "app/PngCapture.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "app/Gl.h"
#include "platform/core/Log.h"

namespace app {

FrameImage ReadFramebuffer(int x, int y, int width, int height) {
    FrameImage img;
    img.width = width;
    img.height = height;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    img.rgba.resize(raw.size());
    // GL returns the bottom row first: with height 3, output row 0 comes from raw row 2.
    for (int r = 0; r < height; ++r) {
        std::memcpy(img.rgba.data() + static_cast<size_t>(r) * row,
                    raw.data() + static_cast<size_t>(height - 1 - r) * row, row);
    }
    // Blending can leave any alpha in the framebuffer, which would make the PNG partly
    // see-through.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool WritePng(const std::string& path, const FrameImage& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        platform::Log::Error("Cannot write " + path);
        return false;
    }
    return true;
}

bool FrameImage::LooksLikeAPicture(std::string& why) const {
    if (rgba.empty()) {
        why = "empty frame";
        return false;
    }
    std::unordered_set<uint32_t> colours;
    int lo = 255, hi = 0;
    const size_t pixels = rgba.size() / 4;
    // Samples large frames: 1920x1080 gives a step of 51, about 40,660 pixels. The minimum of 1
    // keeps the loop advancing on small ones.
    const size_t step = std::max<size_t>(1, pixels / 40000);
    for (size_t p = 0; p < pixels; p += step) {
        const uint8_t* c = &rgba[p * 4];
        // Six bits per channel are kept, so 200 and 203 count as one colour.
        colours.insert((uint32_t{c[0]} >> 2) << 12 | (uint32_t{c[1]} >> 2) << 6 | (uint32_t{c[2]} >> 2));
        // The weights add up to 256, so white stays at 255 after the shift.
        const int luma = (c[0] * 77 + c[1] * 150 + c[2] * 29) >> 8;
        lo = std::min(lo, luma);
        hi = std::max(hi, luma);
    }
    if (colours.size() < 64 || hi - lo < 48) {
        why = "only " + std::to_string(colours.size()) + " colours, luma " + std::to_string(lo) + ".." +
              std::to_string(hi);
        return false;
    }
    return true;
}

}  // namespace app

namespace app {

double FrameImage::DifferenceFrom(const FrameImage& other) const {
    // Mismatched sizes or an empty image count as wholly different, which also avoids dividing by
    // zero.
    if (other.width != width || other.height != height || rgba.empty()) return 1.0;
    size_t differing = 0;
    const size_t pixels = rgba.size() / 4;
    for (size_t p = 0; p < pixels; ++p) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int{rgba[p * 4 + c]} - int{other.rgba[p * 4 + c]}));
        // The largest channel gap decides: 24 still matches, 25 differs. Alpha is ignored.
        differing += d > 24 ? 1 : 0;
    }
    return static_cast<double>(differing) / static_cast<double>(pixels);
}

}  // namespace app

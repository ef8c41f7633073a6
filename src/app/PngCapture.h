#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// Reads back the bound framebuffer and writes it as a PNG (rows flipped to top-down).
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first

    // A picture, not a blank or single-colour frame: enough distinct colours and a real spread of luma.
    bool LooksLikeAPicture(std::string& why) const;
    // Share of pixels (0..1) whose colour differs from `other` by more than a small tolerance.
    double DifferenceFrom(const FrameImage& other) const;
};

FrameImage ReadFramebuffer(int x, int y, int width, int height);
bool WritePng(const std::string& path, const FrameImage& image);

}  // namespace app

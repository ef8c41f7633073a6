#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "app/FontSet.h"
#include "app/GlProgram.h"
#include "app/Letterbox.h"

struct ImDrawData;

namespace app {

// Dear ImGui on the window: its SDL2 back end from the Debian library for input, and our own drawing
// of its lists (a GlProgram, so a start with the program cache compiles no GLSL at all), with
// coordinates in drawable pixels so the interface is sharp on HiDPI screens and in captures alike.
class UiLayer {
public:
    UiLayer() = default;
    ~UiLayer();
    UiLayer(const UiLayer&) = delete;
    UiLayer& operator=(const UiLayer&) = delete;

    // Takes the fonts started early (or starts none: they are then built by the first frame).
    bool Init(SDL_Window* window, void* glContext, const std::string& assetDir,
              std::unique_ptr<FontSet> fonts);
    // Returns true when ImGui wants the event for itself (a developer window under the mouse).
    bool ProcessEvent(const SDL_Event& e);
    // Starts an ImGui frame for a target of this many pixels; the fonts follow the letterbox scale.
    void BeginFrame(int targetW, int targetH, const Letterbox& box, float windowToPixels);
    ImDrawData* EndFrame();
    void Render(ImDrawData* data);
    // Draw calls the last rendered ImGui frame issued.
    static int CountDrawCalls(const ImDrawData* data);

    FontSet& fonts() { return *fonts_; }

private:
    void UploadFonts();
    bool CreateDeviceObjects();
    void SetRenderState(const ImDrawData& data, int width, int height) const;

    std::unique_ptr<FontSet> fonts_ = std::make_unique<FontSet>();  // outlives the ImGui context
    bool initialised_ = false;
    bool fontsUploaded_ = false;
    unsigned int fontTexture_ = 0;  // GL name of the atlas, one byte a texel
    GlProgram program_;
    unsigned int vao_ = 0, vbo_ = 0, ebo_ = 0;
    int projection_ = -1, texture_ = -1;  // uniform locations
};

}  // namespace app

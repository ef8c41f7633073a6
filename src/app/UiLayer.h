#pragma once

#include <SDL.h>

#include "app/FontSet.h"
#include "app/Letterbox.h"

struct ImDrawData;

namespace app {

// Dear ImGui on the window: its SDL2 and OpenGL3 back ends from the Debian library, with coordinates
// in drawable pixels so the interface is sharp on HiDPI screens and in off-screen captures alike.
class UiLayer {
public:
    UiLayer() = default;
    ~UiLayer();
    UiLayer(const UiLayer&) = delete;
    UiLayer& operator=(const UiLayer&) = delete;

    bool Init(SDL_Window* window, void* glContext, const std::string& assetDir);
    // Returns true when ImGui wants the event for itself (a developer window under the mouse).
    bool ProcessEvent(const SDL_Event& e);
    // Starts an ImGui frame for a target of this many pixels; the fonts follow the letterbox scale.
    void BeginFrame(int targetW, int targetH, const Letterbox& box, float windowToPixels);
    ImDrawData* EndFrame();
    void Render(ImDrawData* data);
    // Draw calls the last rendered ImGui frame issued.
    static int CountDrawCalls(const ImDrawData* data);

    FontSet& fonts() { return fonts_; }
    bool wantsMouse() const;
    bool wantsKeyboard() const;

private:
    FontSet fonts_;
    bool initialised_ = false;
};

}  // namespace app

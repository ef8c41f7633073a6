#pragma once

#include <memory>

#include "app/AppOptions.h"
#include "app/FrameStats.h"
#include "app/GameHost.h"
#include "app/GlWindow.h"
#include "app/HudPainter.h"
#include "app/RenderFrame.h"
#include "app/SceneRenderer.h"
#include "app/SceneView.h"
#include "app/UiLayer.h"

namespace app {

// The desktop front end: one object per run that owns SDL, the window, the renderer and the game.
class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    int Run();

private:
    int RunWindow();
    int RunOffscreen();  // --capture and --stats
    int RunHeadless();

    bool OpenGraphics(bool hidden, int width, int height);
    // Builds and draws one frame into the bound framebuffer; fills the timings of the stats.
    struct FrameCost {
        double buildMs = 0.0;
        double submitMs = 0.0;
        int drawCalls = 0;
    };
    FrameCost DrawFrame(int targetW, int targetH, const Letterbox& box, float windowToPixels);

    AppOptions options_;
    bool sdlUp_ = false;
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<UiLayer> ui_;
    std::unique_ptr<SceneRenderer> renderer_;
    GameHost game_;
    SceneView view_;
    HudPainter hud_;
    RenderFrame frame_;
};

}  // namespace app

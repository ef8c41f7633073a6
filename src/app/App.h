#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/AdOverlay.h"
#include "app/AppOptions.h"
#include "app/GameHost.h"
#include "app/GlWindow.h"
#include "app/HudPainter.h"
#include "app/InputMapper.h"
#include "app/MenuPainter.h"
#include "app/ProgramCache.h"
#include "app/SceneRenderer.h"
#include "app/UiLayer.h"
#include "devtools/FrameStats.h"
#include "render/RenderFrame.h"
#include "render/SceneView.h"

namespace platform {
class UiEventSystem;
}
namespace devtools {
class ScriptedTour;
}

namespace app {

class OffscreenTarget;

// The desktop front end: one object per run that owns SDL, the window, the renderer and the game.
class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The exit code of a run refused for a bad data file.
    static constexpr int kBadDataExit = 3;

    int Run();

protected:  // the browser front end (src/web) drives the same pieces from its own loop
    int RunWindow();
    int RunOffscreen();  // --capture and --stats
    int RunHeadless();
    int RunSaveCommand();  // --export-save, --import-save, --list-backups, --restore-backup
    // The scripted tour of a --shots set, or nothing when the set is not a scripted one.
    std::unique_ptr<devtools::ScriptedTour> ScriptedTourFor(const std::string& set);
    int RunScriptedTour(devtools::ScriptedTour& tour, OffscreenTarget& target, const Letterbox& box,
                        double step);

    // Rasterises the interface fonts and builds the meshes on threads of their own while the
    // window comes up. latinFirst: the fonts' first atlas is Latin alone (FontSet::StartLatinFirst).
    void StartEarlyWork(int width, int height, bool latinFirst = false);
    bool OpenGraphics(bool hidden, int width, int height);
    // Language, web pages, screen capture and background notices for the game's device services.
    void InstallDevice(InputMapper& mapper);
    // Writes the screen captures the game asked for since the last frame, from the frame just drawn.
    void WritePendingCaptures(int drawableH, const Letterbox& box);
    void DrawPanel(float dt);
    // The scene's event system, which keeps the keys' focus; found on first use.
    const platform::UiEventSystem* UiEvents() const;
    // What a key or button means this frame, from what the game shows.
    InputMapper::View ViewForInput() const;
    // Carries out the mapper's commands; true when the pause menu opened or closed.
    bool RunCommands(InputMapper& mapper, bool& running);
    // The developer panel (--dev, F1): live beam values and the save buttons.
    void DrawDebugPanel();
    // Builds and draws one frame into the bound framebuffer; fills the timings of the stats.
    struct FrameCost {
        double buildMs = 0.0;
        double submitMs = 0.0;
        double gpuMs = 0.0;  // --stats only: waiting for the GL to finish the frame
        int drawCalls = 0;
        long long triangles = 0;  // of the scene and the reward stages
    };
    // Builds programs from the binaries of earlier runs where the driver allows it.
    void AttachProgramCache();
    FrameCost DrawFrame(float dt, int targetW, int targetH, const Letterbox& box, float windowToPixels);
    // The reward stages that show, each into the texture its window draws; returns draw calls.
    int DrawStages();

    AppOptions options_;
    std::string assetRoot_;
    bool sdlUp_ = false;
    ProgramCache programCache_;  // the programs' binaries from earlier runs; outlives every program
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<FontSet> fonts_;  // until the interface layer takes them
    std::unique_ptr<UiLayer> ui_;
    std::unique_ptr<SceneRenderer> renderer_;
    GameHost game_;
    render::SceneView view_;
    HudPainter hud_;
    AdOverlay overlay_;
    MenuPainter menuPainter_;
    render::RenderFrame frame_;
    render::RenderFrame stageFrame_;
    std::unique_ptr<OffscreenTarget> stageTargets_[2];  // lucky box, chest room; made on first use
    int galleryPage_ = -1;    // >= 0: draw the renderer's gallery page instead of the game
    bool showPanel_ = false;  // F3 in the window
    float panelMs_ = 16.7f;
    int lastDrawCalls_ = 0;
    double replayEndShown_ = 0.0;               // seconds of SDL time when a replay's end showed
    std::vector<std::string> pendingCaptures_;  // screen captures to take from the next frame drawn
    mutable const platform::UiEventSystem* uiEvents_ = nullptr;
};

}  // namespace app

#pragma once

#include <SDL.h>

#include <string>

namespace app {

// The SDL window and its OpenGL 3.3 core context. Portrait, resizable, HiDPI-aware: sizes in window
// points and drawable pixels differ on high-density screens, and every caller asks for the one it means.
class GlWindow {
public:
    struct Settings {
        int width = 540;
        int height = 960;
        bool hidden = false;  // off-screen capture: the window exists only to own the context
        std::string title = "Starvane";
        std::string iconPath;  // a PNG for the title bar and task switcher; empty: none
    };

    // Starts SDL's video for a window someone can see: only the drivers of the displays the
    // environment names (DISPLAY: X11, WAYLAND_DISPLAY: Wayland), unless SDL_VIDEODRIVER chooses.
    // False when none of them can be reached, and when all SDL found was a driver that shows
    // nothing (off-screen, dummy): a window there would run unseen, as fast as it can.
    static bool StartVideoOnDisplay();

    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Creates the window and context; on failure logs why and returns false.
    bool Open(const Settings& settings);
    void Swap();
    // Between the window and the whole screen (the desktop's resolution, so nothing is switched);
    // returns whether it is now fullscreen. Without a window manager the window covers the screen
    // itself, borderless. Logs the size it switched to.
    bool ToggleFullscreen();
    bool fullscreen() const;

    SDL_Window* window() const { return window_; }
    SDL_GLContext context() const { return context_; }
    void DrawableSize(int& w, int& h) const;
    void WindowSize(int& w, int& h) const;
    const std::string& rendererName() const { return renderer_; }

private:
    void SetIcon(const std::string& path);
    void LogSize(const std::string& what) const;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string renderer_;
    bool covering_ = false;              // fullscreen done by covering the screen, with no window manager
    SDL_Rect windowed_{0, 0, 540, 960};  // where the window was before it covered the screen
};

}  // namespace app

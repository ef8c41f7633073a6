#include "app/GlWindow.h"

#include <stb_image.h>

#include <cstdlib>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/Gl.h"
#include "app/StartupTrace.h"
#include "platform/core/Log.h"

// Last: the X headers define short macros (None, Bool, Status) that nothing above may meet.
#ifndef __EMSCRIPTEN__
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace app {

namespace {

// Whether a window manager runs on the window's desktop to carry out a fullscreen request. Every
// desktop other than a bare X server has one (a Wayland compositor always does); on X a manager
// that follows the desktop conventions names itself on the root window.
bool HasWindowManager(SDL_Window* window) {
#ifdef __EMSCRIPTEN__
    // The browser carries out the page's fullscreen request itself.
    (void)window;
    return true;
#else
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) return false;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &items, &after, &data);
    if (data) XFree(data);
    return status == Success && type == XA_WINDOW && items == 1;
#endif
}

}  // namespace

// The context goes first, while the window it was made for still exists.
GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

bool GlWindow::StartVideoOnDisplay() {
    // Left to itself SDL falls back from a display it cannot reach to its off-screen driver, and
    // the game would then draw frames nobody sees at full speed.
    const auto named = [](const char* variable) {
        const char* v = std::getenv(variable);
        return v && *v;
    };
    if (!named("SDL_VIDEODRIVER")) {
        std::string drivers;
        if (named("DISPLAY")) drivers = "x11";
        if (named("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
        if (drivers.empty()) return false;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    for (const char* unseen : {"offscreen", "dummy", "evdev"}) {
        if (driver && std::strcmp(driver, unseen) == 0) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
    }
    return true;
}

bool GlWindow::Open(const Settings& s) {
#ifdef __EMSCRIPTEN__
    // WebGL2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                               s.height, flags);
    if (!window_) {
        platform::Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    if (!s.iconPath.empty()) SetIcon(s.iconPath);
    StartupMark("window created");
    context_ = SDL_GL_CreateContext(window_);
    StartupMark("context");
    if (!context_) {
        platform::Log::Error(std::string("Cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
#ifdef __EMSCRIPTEN__
    // Where the browser offers it, its GPU process compiles and links the programs beside its other
    // work instead of in line with it (the game does not poll for completion: it waits as before).
    EM_ASM({
        if (GLctx) GLctx.getExtension('KHR_parallel_shader_compile');
    });
#endif
    // The game paces itself to its target frame rate; vertical sync would fight the limiter.
    SDL_GL_SetSwapInterval(0);
    const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    renderer_ = std::string(renderer ? renderer : "?");
    platform::Log::Info(std::string("OpenGL: ") + (version ? version : "?") + " / " + renderer_ + " / " +
                        (vendor ? vendor : "?"));
    return true;
}

void GlWindow::SetIcon(const std::string& path) {
    // A missing icon costs the window nothing but the picture: a warning, and the desktop's default.
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        platform::Log::Warning("No window icon: cannot read " + path + ": " + stbi_failure_reason());
        return;
    }
    // Bytes in memory are R, G, B, A whatever the machine's byte order.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    } else {
        platform::Log::Warning(std::string("No window icon: ") + SDL_GetError());
    }
    // The surface borrows these pixels instead of copying them, so they are freed only after it is
    // gone.
    stbi_image_free(pixels);
}

void GlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

bool GlWindow::fullscreen() const {
    return window_ && (covering_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

bool GlWindow::ToggleFullscreen() {
    if (!window_) return false;
    if (covering_) {
        // Back to the window as it was before it covered the screen.
        covering_ = false;
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        LogSize("window");
        return false;
    }
    const bool want = !fullscreen();
    if (want && !HasWindowManager(window_)) {
        // Fullscreen is a request to a window manager; with none to carry it out, SDL would report
        // the screen's size while the window kept its own, and a frame laid out for the screen
        // would show a quarter of itself. The window covers the screen itself instead.
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) != 0) {
            platform::Log::Warning(std::string("Cannot switch fullscreen: ") + SDL_GetError());
            return false;
        }
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        covering_ = true;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, screen.x, screen.y);
        SDL_SetWindowSize(window_, screen.w, screen.h);
        LogSize("fullscreen, covering the screen without a window manager");
        return true;
    }
    if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        platform::Log::Warning(std::string("Cannot switch fullscreen: ") + SDL_GetError());
    }
    LogSize(fullscreen() ? "fullscreen" : "window");
    return fullscreen();
}

void GlWindow::LogSize(const std::string& what) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    platform::Log::Info(what + ": " + std::to_string(w) + "x" + std::to_string(h));
}

void GlWindow::DrawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(window_, &w, &h);
}
void GlWindow::WindowSize(int& w, int& h) const {
    SDL_GetWindowSize(window_, &w, &h);
}

}  // namespace app

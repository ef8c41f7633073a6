#include "app/GlWindow.h"

#include <stb_image.h>

#include "app/Gl.h"
#include "platform/Log.h"

namespace app {

GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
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
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        platform::Log::Error(std::string("Cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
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
    stbi_image_free(pixels);
}

void GlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

bool GlWindow::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool GlWindow::ToggleFullscreen() {
    if (!window_) return false;
    const bool want = !fullscreen();
    if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        platform::Log::Warning(std::string("Cannot switch fullscreen: ") + SDL_GetError());
    }
    return fullscreen();
}

void GlWindow::DrawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(window_, &w, &h);
}
void GlWindow::WindowSize(int& w, int& h) const {
    SDL_GetWindowSize(window_, &w, &h);
}

}  // namespace app

#include "app/UiLayer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cmath>

#include "app/Gl.h"

namespace app {

UiLayer::~UiLayer() {
    if (!initialised_) return;
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool UiLayer::Init(SDL_Window* window, void* glContext, const std::string& assetDir,
                   std::unique_ptr<FontSet> fonts) {
    IMGUI_CHECKVERSION();
    if (fonts) fonts_ = std::move(fonts);
    fonts_->Finish(assetDir);
    // The atlas stays the font set's: a context only borrows it.
    ImGui::CreateContext(fonts_->atlas());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the developer panel's layout is not worth a file in the user's directory
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6.0f;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) return false;
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) return false;
    initialised_ = true;
    return true;
}

bool UiLayer::ProcessEvent(const SDL_Event& e) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

bool UiLayer::wantsMouse() const {
    return ImGui::GetIO().WantCaptureMouse;
}
bool UiLayer::wantsKeyboard() const {
    return ImGui::GetIO().WantCaptureKeyboard;
}

void UiLayer::BeginFrame(int targetW, int targetH, const Letterbox& box, float windowToPixels) {
    // A rebuild costs a few milliseconds; only a real change of size is worth it.
    const float scale = box.Scale();
    if (fonts_->builtScale() <= 0.0f ||
        std::fabs(scale - fonts_->builtScale()) > 0.02f * fonts_->builtScale() || fonts_->needsRebuild()) {
        fonts_->Build(scale);
        UploadFonts();
    } else if (!deviceObjects_) {
        UploadFonts();  // the atlas built early, at the scale this frame wants
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(targetW), static_cast<float>(targetH));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    if (io.MousePos.x > -FLT_MAX) {
        io.MousePos = ImVec2(io.MousePos.x * windowToPixels, io.MousePos.y * windowToPixels);
    }
    ImGui::NewFrame();
}

void UiLayer::UploadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    io.FontDefault = fonts_->debug();
    if (!deviceObjects_) {
        // The back end makes its font texture with its other objects, as four bytes a texel. It is
        // given a stand-in atlas of its own built-in font for that, and loses the texture at once:
        // the game's glyphs go up as one byte a texel instead.
        ImFontAtlas standIn;
        io.Fonts = &standIn;
        ImGui_ImplOpenGL3_CreateDeviceObjects();
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        io.Fonts = fonts_->atlas();
        deviceObjects_ = true;
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    if (!fontTexture_) glGenTextures(1, &fontTexture_);
    GLint lastTexture = 0, lastAlignment = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &lastAlignment);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Sampled as white with the coverage as alpha: the texel the back end's own texture would hold.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, lastAlignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
    // The glyphs are on the GPU now; the next rebuild makes its pixels anew.
    io.Fonts->ClearTexData();
}

ImDrawData* UiLayer::EndFrame() {
    ImGui::Render();
    return ImGui::GetDrawData();
}

void UiLayer::Render(ImDrawData* data) {
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

int UiLayer::CountDrawCalls(const ImDrawData* data) {
    if (!data) return 0;
    int n = 0;
    for (int i = 0; i < data->CmdListsCount; ++i) {
        for (const ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer) {
            if (!cmd.UserCallback && cmd.ElemCount > 0) ++n;
        }
    }
    return n;
}

}  // namespace app

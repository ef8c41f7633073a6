#include "app/UiLayer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cmath>

namespace app {

UiLayer::~UiLayer() {
    if (!initialised_) return;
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
    ImGui::GetIO().FontDefault = fonts_->debug();
    // The back end makes the font texture along with its other objects the first time; making it
    // here as well would leave one of the two behind.
    if (!deviceObjects_) {
        ImGui_ImplOpenGL3_CreateDeviceObjects();
        deviceObjects_ = true;
    } else {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    // The glyphs are on the GPU now; the next rebuild makes its pixels anew.
    fonts_->atlas()->ClearTexData();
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

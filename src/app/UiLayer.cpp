/*
 * Draws the Dear ImGui interface with the program's own OpenGL code, while ImGui's SDL back end
 * supplies input and timing. Init ties the ImGui context to the font set's atlas and makes the
 * shader program and buffers. Each frame then runs BeginFrame, the caller's widgets, EndFrame and
 * Render in that order, with BeginFrame rebuilding or uploading the glyphs when needed. ImGui's
 * current context is shared state behind nearly all of it, and the GL calls need a current GL
 * context, in the destructor too.
 */
#include "app/UiLayer.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <cmath>

#include "app/Gl.h"
#include "app/Shaders.h"

namespace app {

// Does nothing unless Init got as far as the SDL back end. That back end keeps its data in the
// ImGui context, so it is shut down before the context is destroyed.
UiLayer::~UiLayer() {
    if (!initialised_) return;
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    const GLuint buffers[] = {vbo_, ebo_};
    glDeleteBuffers(2, buffers);
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// Without fonts passed in, the set already held is used, so one of the two must exist. Returns
// false if the SDL back end or the shader program cannot be set up.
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
    io.BackendRendererName = "starvane";
    // Lists of more than 64K vertices draw with a base vertex instead of being split.
#ifndef __EMSCRIPTEN__
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
#endif
    // Set before the GL objects are made, so the destructor still shuts the back end down when the
    // shader program fails to build.
    initialised_ = true;
    return CreateDeviceObjects();
}

bool UiLayer::CreateDeviceObjects() {
    if (!program_.Build("interface", shaders::kUiVertex, shaders::kUiFragment)) return false;
    projection_ = program_.Uniform("uProjection");
    texture_ = program_.Uniform("uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this index buffer binding but not the GL_ARRAY_BUFFER one, so
    // Render binds vbo_ again and never ebo_.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const GLsizei stride = sizeof(ImDrawVert);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // The colour is four bytes, normalised on the way in: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    return true;
}

// ImGui sees every event first; true means it wants this one, so the caller can keep it from the
// game. The capture flags were last worked out in NewFrame, so they reflect the previous layout of
// the windows.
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

void UiLayer::BeginFrame(int targetW, int targetH, const Letterbox& box, float windowToPixels) {
    // A rebuild costs a few milliseconds; only a real change of size is worth it.
    const float scale = box.Scale();
    // Rebuilds when nothing is built yet, when the set asks for it, or when the scale is over 2%
    // away from the built one: built at 1.5, a scale of 1.52 keeps the atlas and 1.54 replaces it.
    // Comparing with the built scale, not the last frame's, means a slow drift still triggers it.
    if (fonts_->builtScale() <= 0.0f ||
        std::fabs(scale - fonts_->builtScale()) > 0.02f * fonts_->builtScale() || fonts_->needsRebuild()) {
        fonts_->Build(scale);
        UploadFonts();
    } else if (!fontsUploaded_) {
        UploadFonts();  // the atlas built early, at the scale this frame wants
    }
    // The glyphs have to be ready by now, since NewFrame needs a built atlas. The back end fills
    // in the window's own size, which the next lines replace with the target's pixels, so one
    // layout unit is one pixel.
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(targetW), static_cast<float>(targetH));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    // ImGui marks an absent mouse with -FLT_MAX, which must not be scaled. A real position goes
    // from window units to pixels: at a factor of 2, (100, 50) becomes (200, 100).
    if (io.MousePos.x > -FLT_MAX) {
        io.MousePos = ImVec2(io.MousePos.x * windowToPixels, io.MousePos.y * windowToPixels);
    }
    ImGui::NewFrame();
}

// Copies the atlas into one texture that is reused across rebuilds, and puts the caller's texture
// binding and unpack alignment back afterwards.
void UiLayer::UploadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    // Set at every upload, so the default follows the font set after a rebuild.
    io.FontDefault = fonts_->debug();
    fontsUploaded_ = true;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
#ifdef __EMSCRIPTEN__
    // WebGL2 has no texture swizzle: there the texels go up as white with the coverage as alpha.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
#else
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
#endif
    if (!fontTexture_) glGenTextures(1, &fontTexture_);
    GLint lastTexture = 0, lastAlignment = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    // Rows of one-byte texels are packed tight. Under an alignment of 4, a row 510 wide would be
    // read as 512 bytes and the glyphs would slant, so it is 1 during the upload.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &lastAlignment);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // There are no mipmaps, and the default minifying filter would need them for the texture to be
    // complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Sampled as white with the coverage as alpha: the texel the back end's own texture would hold.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
#else
    // One byte per texel is enough: red is read as alpha and the colours as one, so a coverage of
    // 0.5 samples as (1, 1, 1, 0.5).
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
#endif
    glPixelStorei(GL_UNPACK_ALIGNMENT, lastAlignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
    // The texture's name travels through ImGui as an opaque id; Render casts it back when it
    // binds.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
    // The glyphs are on the GPU now; the next rebuild makes its pixels anew.
    io.Fonts->ClearTexData();
}

// The data returned belongs to ImGui and holds only until the next NewFrame, so it has to be
// rendered before that.
ImDrawData* UiLayer::EndFrame() {
    ImGui::Render();
    return ImGui::GetDrawData();
}

// Runs at the start of Render and again whenever a draw list asks for a reset after its own
// callback changed GL state.
void UiLayer::SetRenderState(const ImDrawData& data, int width, int height) const {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that drawing over an opaque target leaves it opaque: 0.5 over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    // Display space to clip space, y down.
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Stored column by column, so the last row here is the translation. On a 1920 by 1080 display
    // at the origin, x = 1920 gives 2 - 1 = 1, y = 0 gives 1 at the top and y = 1080 gives -1.
    const float projection[4][4] = {{2.0f / (r - l), 0.0f, 0.0f, 0.0f},
                                    {0.0f, 2.0f / (t - b), 0.0f, 0.0f},
                                    {0.0f, 0.0f, -1.0f, 0.0f},
                                    {(r + l) / (l - r), (t + b) / (b - t), 0.0f, 1.0f}};
    program_.Use();
    glUniform1i(texture_, 0);
    glUniformMatrix4fv(projection_, 1, GL_FALSE, &projection[0][0]);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
}

// Draws nothing without data, without a built program, or at a size of zero, as a minimised window
// may have.
void UiLayer::Render(ImDrawData* data) {
    if (!data || !program_.built()) return;
    const int width = static_cast<int>(data->DisplaySize.x * data->FramebufferScale.x);
    const int height = static_cast<int>(data->DisplaySize.y * data->FramebufferScale.y);
    if (width <= 0 || height <= 0) return;
    SetRenderState(*data, width, height);
    const ImVec2 offset = data->DisplayPos;
    const ImVec2 scale = data->FramebufferScale;
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        // Both buffers are refilled for each list, and the index data goes to ebo_ through the
        // bound vertex array.
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx), list->IdxBuffer.Data,
                     GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // This value is a marker, not a real function, so it must be compared and never
                // called.
                if (cmd.UserCallback == ImDrawCallback_ResetRenderState)
                    SetRenderState(*data, width, height);
                else
                    cmd.UserCallback(list, &cmd);
                continue;
            }
            const ImVec2 lo((cmd.ClipRect.x - offset.x) * scale.x, (cmd.ClipRect.y - offset.y) * scale.y);
            const ImVec2 hi((cmd.ClipRect.z - offset.x) * scale.x, (cmd.ClipRect.w - offset.y) * scale.y);
            // An empty rectangle has nothing to show, and glScissor rejects a negative width or
            // height.
            if (hi.x <= lo.x || hi.y <= lo.y || cmd.ElemCount == 0) continue;
            // GL counts scissor rows from the bottom: with a height of 1080, a clip from y = 100
            // to 300 starts at 780 and is 200 high.
            glScissor(static_cast<int>(lo.x), static_cast<int>(static_cast<float>(height) - hi.y),
                      static_cast<int>(hi.x - lo.x), static_cast<int>(hi.y - lo.y));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
#ifdef __EMSCRIPTEN__
            // WebGL2 draws without a base vertex; ImGui splits long lists for it instead.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                           reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
#else
            // IdxOffset counts indices, hence the multiplication into bytes. VtxOffset is added to
            // every index, so 16-bit indices reach past 65535: index 1000 with an offset of 65000
            // reads vertex 66000.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                                     reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)),
                                     static_cast<GLint>(cmd.VtxOffset));
#endif
        }
    }
    // Back to what the scene's drawing starts from.
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    // glClear obeys the scissor too, so left on it would confine the next clear to the last
    // command's rectangle.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

// Counts commands that have indices and are not callbacks. Clip rectangles are not looked at, so
// the figure can be higher than the draws Render issues.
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

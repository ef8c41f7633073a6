#include "app/App.h"

#include <SDL.h>
#include <imgui.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <optional>

#include "app/AdOverlay.h"
#include "app/DataDir.h"
#include "app/FramePacer.h"
#include "app/GlProgram.h"
#include "app/InputMapper.h"
#include "app/OffscreenTarget.h"
#include "app/PngCapture.h"
#include "app/SdlAudioOutput.h"
#include "app/StartupTrace.h"
#include "bridges/DesktopCommonPlugin.h"
#include "devtools/CollectionTour.h"
#include "devtools/DebugManager.h"
#include "devtools/DesktopTour.h"
#include "devtools/Gallery.h"
#include "devtools/LoopTour.h"
#include "devtools/PlayTour.h"
#include "devtools/Replay.h"
#include "devtools/RewardTour.h"
#include "platform/audio/AudioSystem.h"
#include "platform/bridge/DeviceServices.h"
#include "platform/bridge/NativeBridgeHost.h"
#include "platform/core/GameContext.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/store/SaveBackups.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "play/StateManager.h"
#include "presentation/OutRenderManager.h"
#include "run/DataCheck.h"
#include "run/Headless.h"
#include "run/ReplayRun.h"
#include "run/Simulator.h"
#include "save/SaveTransfer.h"
#include "scene/GameScene.h"
#include "scene/LocalizationTable.h"
#include "screens/ActionButton.h"
#include "screens/OfflineRewardUI.h"
#include "screens/PauseMenu.h"
#include "screens/ResultUI.h"
#include "screens/UIManager.h"

namespace app {

namespace {

// The game's name belongs to the bare title; a window over it (the earnings of the time away, a
// result on its way out) keeps it.
bool TitleBare() {
    if (!StateManager::instance ||
        StateManager::instance->GetCurrentState() != StateManager::gameState::Title)
        return false;
    const UIManager* ui = UIManager::instance;
    if (!ui) return true;
    if (ui->OfflineRewardUI && ui->OfflineRewardUI->gameObject().activeInHierarchy()) return false;
    return !(ui->ResultUI && ui->ResultUI->collecting());
}

constexpr int kWarmUpFrames = 10;
// --stats --plays: a bot play takes about 1,100 frames; this many mean the bot is stuck.
constexpr int kMaxStatsFrames = 60 * 60 * 20;
constexpr const char* kNoDisplay = "no display: run with --headless or set DISPLAY\n";

void BackUpDaily(const std::string& saveDir) {
    platform::SaveBackups backups(saveDir);
    if (const auto made = backups.MakeDaily(std::chrono::system_clock::now())) {
        platform::Log::Info("Save backed up as " + backups.folder() + "/" + *made);
    }
}

void RefuseData(const platform::DataAssetLoader::Fault& fault) {
    std::fprintf(stderr, "starvane: refusing to start: %s\n", fault.line.c_str());
}

// SIGINT or SIGTERM asked a headless run to stop; it ends between two frames.
volatile std::sig_atomic_t stopSignal = 0;
extern "C" void NoteStopSignal(int signal) {
    stopSignal = signal;
}

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The outline round the button the keys press: light on dark, so it shows on any button and sky.
void PaintFocus(ImDrawList& list, const platform::UiElement& focus, const Letterbox& box) {
    const platform::UiRect* rect = focus.rect();
    if (!rect) return;
    const float s = box.Scale();
    const platform::UiRect::Box b = rect->canvasBox();
    const float pad = 10.0f;
    const platform::Vec2 tl = box.ToPixels({b.min.x - pad, b.max.y + pad});
    const platform::Vec2 br = box.ToPixels({b.max.x + pad, b.min.y - pad});
    const float rounding = 18.0f * s;
    list.AddRect(ImVec2(tl.x, tl.y), ImVec2(br.x, br.y), IM_COL32(10, 16, 40, 230), rounding, 0, 14.0f * s);
    list.AddRect(ImVec2(tl.x, tl.y), ImVec2(br.x, br.y), IM_COL32(255, 236, 120, 255), rounding, 0, 8.0f * s);
}

}  // namespace

App::App(AppOptions options) : options_(std::move(options)) {}

const platform::UiEventSystem* App::UiEvents() const {
    if (!uiEvents_ && game_.game()) uiEvents_ = game_.game()->Find<platform::UiEventSystem>();
    return uiEvents_;
}

App::~App() {
    renderer_.reset();
    ui_.reset();
    window_.reset();
    GlProgram::UseCache(nullptr);
    if (sdlUp_) SDL_Quit();
    StartupMark("exit");
}

int App::Run() {
    // Every data file is checked before anything opens the save: a run with bad data stops here,
    // so nothing it would have derived from that data can reach the player's progress.
    assetRoot_ = FindAssetRoot(options_.assets);
    const AppOptions::Mode m = options_.mode;
    // A window run checks beside SDL's start (RunWindow), before it too opens the save.
    const bool plays =
        m == AppOptions::Mode::Headless || m == AppOptions::Mode::Capture || m == AppOptions::Mode::Stats;
    if (plays || m == AppOptions::Mode::CheckData) {
        if (auto fault = run::CheckData(assetRoot_)) {
            RefuseData(*fault);
            return kBadDataExit;
        }
    }
    switch (options_.mode) {
        case AppOptions::Mode::Simulate: {
            run::SimulateRequest r;
            r.players = options_.players;
            r.plays = options_.plays;
            r.seed = options_.seed.value_or(1u);
            r.out = options_.outDir;
            r.sheets = options_.sheets;
            r.assetRoot = assetRoot_;
            r.workers = options_.workers;
            r.days = options_.days;
            if (options_.playerRange) {
                r.firstPlayer = options_.playerRange->first;
                r.endPlayer = options_.playerRange->second;
            }
            r.fullGame = options_.simulateFull;
            return run::RunSimulation(r);
        }
        case AppOptions::Mode::Help:
            std::fputs(UsageText(), stdout);
            return 0;
        case AppOptions::Mode::CheckData:
            std::printf("data: every file under %s passes\n", assetRoot_.c_str());
            return 0;
        case AppOptions::Mode::Headless:
            return RunHeadless();
        case AppOptions::Mode::Capture:
        case AppOptions::Mode::Stats:
            return RunOffscreen();
        case AppOptions::Mode::Window:
            return RunWindow();
        case AppOptions::Mode::ExportSave:
        case AppOptions::Mode::ImportSave:
        case AppOptions::Mode::ListBackups:
        case AppOptions::Mode::RestoreBackup:
            return RunSaveCommand();
    }
    return 2;
}

void App::StartEarlyWork(int width, int height, bool latinFirst) {
    // Guessed from the size asked for; a window that comes up another size rebuilds the atlas.
    fonts_ = std::make_unique<FontSet>();
    if (latinFirst)
        fonts_->StartLatinFirst(assetRoot_, Letterbox::Fit(width, height).Scale());
    else
        fonts_->Start(assetRoot_, Letterbox::Fit(width, height).Scale());
    renderer_ = std::make_unique<SceneRenderer>();
    renderer_->PrepareMeshes();
}

bool App::OpenGraphics(bool hidden, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        platform::Log::Error(std::string("Cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    sdlUp_ = true;
    window_ = std::make_unique<GlWindow>();
    GlWindow::Settings s;
    s.width = width;
    s.height = height;
    s.hidden = hidden;
    if (!hidden) s.iconPath = assetRoot_ + "/icon/starvane.png";
    if (!window_->Open(s)) return false;
    StartupMark("window");
    AttachProgramCache();
    // The scene's first programs build while the interface layer builds its own and its atlas.
    if (!renderer_) renderer_ = std::make_unique<SceneRenderer>();
    renderer_->SendTitlePrograms();
    ui_ = std::make_unique<UiLayer>();
    if (!ui_->Init(window_->window(), window_->context(), assetRoot_, std::move(fonts_))) {
        platform::Log::Error("Cannot start the interface layer");
        return false;
    }
    StartupMark("interface");
    const bool ok = renderer_->Init();
    StartupMark("graphics");
    return ok;
}

void App::AttachProgramCache() {
    // A driver without program binaries (core GL 3.3 does not promise them) compiles every start.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    while (glGetError() != GL_NO_ERROR) {
    }
    if (formats <= 0) return;
    const auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    programCache_ = ProgramCache(ProgramCache::DefaultDir(),
                                 text(GL_VENDOR) + "|" + text(GL_RENDERER) + "|" + text(GL_VERSION));
    GlProgram::UseCache(&programCache_);
}

App::FrameCost App::DrawFrame(float dt, int targetW, int targetH, const Letterbox& box,
                              float windowToPixels) {
    FrameCost cost;
    const auto t0 = std::chrono::steady_clock::now();
    if (galleryPage_ >= 0)
        devtools::BuildGallery(frame_, galleryPage_, devtools::RingedPlanetStyles(game_.scene()));
    else
        view_.Gather(game_.scene(), game_.elapsed(), dt, frame_);
    if (galleryPage_ < 0) cost.drawCalls += DrawStages();
    ui_->BeginFrame(targetW, targetH, box, windowToPixels);
    const scene::UiTexts texts = game_.game() ? game_.game()->texts() : scene::UiTexts();
    if (galleryPage_ < 0) {
        // The name lies under the interface: the consent dialog over the title covers it.
        if (TitleBare())
            menuPainter_.PaintTitleName(*ImGui::GetBackgroundDrawList(), texts, ui_->fonts(), box);
        hud_.Paint(*ImGui::GetBackgroundDrawList(), game_, ui_->fonts(), box);
        if (const platform::UiElement* focus = UiEvents() ? UiEvents()->focused() : nullptr)
            PaintFocus(*ImGui::GetBackgroundDrawList(), *focus, box);
    }
    if (showPanel_) DrawPanel(dt);
    if (DebugManager::instance && DebugManager::instance->shown()) DrawDebugPanel();
    if (const DesktopCommonPlugin* plugin = game_.plugin(); galleryPage_ < 0 && AdOverlay::Showing(plugin)) {
        overlay_.Paint(*ImGui::GetForegroundDrawList(), *plugin, texts, ui_->fonts(), box,
                       static_cast<float>(game_.elapsed()));
    }
    if (const PauseMenu* menu = game_.game() ? game_.game()->pauseMenu() : nullptr;
        galleryPage_ < 0 && menu) {
        if (menu->isOpen())
            menuPainter_.PaintMenu(*ImGui::GetForegroundDrawList(), *menu, texts, ui_->fonts(), box);
        else if (!AdOverlay::Showing(game_.plugin()) && menu->PauseButtonShown())
            menuPainter_.PaintPauseButton(*ImGui::GetForegroundDrawList(), box);
    }
    ImDrawData* ui = ui_->EndFrame();
    cost.buildMs = MsSince(t0);

    const auto t1 = std::chrono::steady_clock::now();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, targetW, targetH);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // GL viewports count from the bottom; the letterbox counts from the top.
    cost.drawCalls += renderer_->Draw(frame_, box.x, targetH - box.y - box.h, box.w, box.h);
    ui_->Render(ui);
    cost.drawCalls += UiLayer::CountDrawCalls(ui);
    cost.triangles = renderer_->TakeTriangles();
    lastDrawCalls_ = cost.drawCalls;
    cost.submitMs = MsSince(t1);
    return cost;
}

int App::DrawStages() {
    const OutRenderManager* stages = OutRenderManager::instance;
    if (!stages) return 0;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    int calls = 0;
    const platform::SceneObject* objects[2] = {stages->LuckyBox, stages->ChestRoom};
    // The sizes keep the aspect of the windows' views (900 x 700 and 1080 x 820 canvas pixels).
    const int sizes[2][2] = {{720, 560}, {864, 656}};
    const char* names[2] = {"RenderTexture/LuckyBox", "RenderTexture/ChestRoom"};
    for (int i = 0; i < 2; ++i) {
        if (!view_.GatherStage(objects[i], game_.elapsed(), stageFrame_)) continue;
        auto& target = stageTargets_[i];
        if (!target) {
            target = std::make_unique<OffscreenTarget>();
            if (!target->CreateSampled(sizes[i][0], sizes[i][1])) continue;
            hud_.SetRenderTexture(names[i], target->texture());
        }
        target->Bind();
        calls += renderer_->Draw(stageFrame_, 0, 0, target->width(), target->height());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return calls;
}

int App::RunWindow() {
    const bool replaying = !options_.replayPath.empty();
    std::optional<Replay> replay;
    if (replaying) {
        std::string error;
        replay = Replay::Load(options_.replayPath, error);
        if (!replay) {
            platform::Log::Error("replay: " + error);
            return run::kReplayUnreadable;
        }
    }
    // The data check and SDL's start each take a while and need nothing of each other, so they run
    // side by side; bad data still stops the run before anything opens the save, and is told
    // before a missing display.
    auto check = std::async(std::launch::async, [root = assetRoot_] { return run::CheckData(root); });
    auto badData = [&check] {
        const auto fault = check.get();
        if (fault) RefuseData(*fault);
        return fault.has_value();
    };
    // Without a display SDL would fail late and obscurely, or not at all with a dummy driver.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        if (badData()) return kBadDataExit;
        std::fputs(kNoDisplay, stderr);
        return 2;
    }
    StartEarlyWork(540, 960);
    if (!GlWindow::StartVideoOnDisplay()) {
        if (badData()) return kBadDataExit;
        // A display that is named but cannot be reached is no display either.
        std::fputs(kNoDisplay, stderr);
        return 2;
    }
    sdlUp_ = true;
    if (badData()) return kBadDataExit;
    StartupMark("checked");
    // A replay never touches the player's save: it brings its own.
    std::string saveDir;
    if (!replaying) {
        saveDir = PrepareDataDir(options_.dataDir);
        if (saveDir.empty()) return 1;
        BackUpDaily(saveDir);
    }
    // The scene is built while the window and its GL context come up: it needs neither.
    // The builder registers the game's managers in the game of this thread, which runs it.
    auto built = std::async(std::launch::async, [&, &context = platform::GameContext::Current()] {
        const platform::GameContext::Scope scope(context);
        return replaying ? game_.BuildReplay(*replay, assetRoot_)
                         : game_.Build(options_, assetRoot_, saveDir);
    });
    const bool graphics = OpenGraphics(false, 540, 960);
    if (!built.get() || !graphics) return 1;
    StartupMark("built");
    // The sound device and the pads come up once the first frame is shown: neither is needed to
    // show it, and until then the game's sounds advance silently.
    auto startDevices = [this] {
        if (platform::AudioSystem* audio = game_.audio())
            audio->SetOutput(std::make_unique<SdlAudioOutput>());
        // Pads plugged in now or later arrive as device events; without the subsystem there are none.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            platform::Log::Warning(std::string("No gamepads: ") + SDL_GetError());
        }
    };
    InputMapper mapper;
    InstallDevice(mapper);
    FramePacer pacer;
    // A bot at the window plays its plays, lets the last hand-off show for two seconds and closes
    // the window; the run fails if anything logged an error meanwhile.
    platform::LogErrorCounter errors;
    double botDoneAt = -1.0;
    const int botPlays = options_.plays;
    bool running = true;
    PauseMenu* menu = game_.game() ? game_.game()->pauseMenu() : nullptr;
    if (menu) {
        menu->onToggleFullscreen = [this, menu] { menu->fullscreen = window_->ToggleFullscreen(); };
        menu->onQuit = [&running] { running = false; };
    }
    int framesShown = 0;
    while (running) {
        if (options_.windowFrames > 0 && framesShown >= options_.windowFrames) break;
        if (replaying && game_.replayOver()) {
            // The last frame of the replay stays on screen for a second.
            const double now = SDL_GetTicks() / 1000.0;
            if (replayEndShown_ <= 0.0)
                replayEndShown_ = now;
            else if (now - replayEndShown_ > 1.0)
                running = false;
        }
        if (options_.bot && botDoneAt < 0.0 && game_.playsEnded() >= botPlays) botDoneAt = game_.elapsed();
        if (botDoneAt >= 0.0 && game_.elapsed() - botDoneAt > 2.0) running = false;
        InputMapper::Geometry g;
        int ww = 0, wh = 0;
        window_->DrawableSize(g.drawableW, g.drawableH);
        window_->WindowSize(ww, wh);
        g.windowToPixels = ww > 0 ? static_cast<float>(g.drawableW) / static_cast<float>(ww) : 1.0f;
        g.box = Letterbox::Fit(g.drawableW, g.drawableH);
        InputMapper::View view = ViewForInput();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            // The developer panel keeps the mouse while it is under it; the game gets the rest.
            if (ui_->ProcessEvent(e)) continue;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && e.key.repeat == 0)
                showPanel_ = !showPanel_;
            // A replay is its own input: the window only shows it.
            if (replaying) continue;
            // A running advertisement covers the game and takes every touch, as on the phone.
            if (DesktopCommonPlugin* plugin = game_.plugin(); AdOverlay::Showing(plugin) && !view.menuOpen) {
                if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
                    const bool video =
                        plugin->overlay().kind == DesktopCommonPlugin::Overlay::Kind::RewardedVideo;
                    if (AdOverlay::PressClose(
                            *plugin, g.box.ToCanvas(static_cast<float>(e.button.x) * g.windowToPixels,
                                                    static_cast<float>(e.button.y) * g.windowToPixels))) {
                        game_.NoteAdClosed(video);
                    }
                }
                if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                    e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP ||
                    e.type == SDL_FINGERMOTION) {
                    continue;
                }
            }
            mapper.Handle(e, g, game_.input(), view);
            // A command may open or close the menu, which changes what the next event means.
            if (RunCommands(mapper, running)) view = ViewForInput();
        }
        const double dt = pacer.Wait(game_.targetFrameRate());
        mapper.Tick(static_cast<float>(dt), game_.input(), view);
        game_.Step(dt);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        DrawFrame(static_cast<float>(dt), g.drawableW, g.drawableH, g.box, g.windowToPixels);
        WritePendingCaptures(g.drawableH, g.box);
        window_->Swap();
        if (framesShown == 0) {
            StartupMark("first-frame");
            startDevices();
        }
        ++framesShown;
        renderer_->WarmUp();
    }
    const bool recorded = game_.FinishRecording();
    // Whatever ended the loop (quit, the window closed, SIGTERM or SIGINT, which SDL turns into a
    // quit event, the frames or plays asked for), the game is left as a player leaves it. A replay
    // is no player's game.
    if (!replaying) game_.Leave();
    if (replaying) {
        std::string line;
        const int code = game_.ReplayResult(line);
        if (!game_.replayOver()) {
            std::printf("replay: the window was closed before the end\n");
            return run::kReplayDiffers;
        }
        std::printf("%s\n", line.c_str());
        return code;
    }
    if (options_.bot) {
        std::printf("bot: %d play(s) in the window, %d error line(s)\n", game_.playsEnded(), errors.errors());
    }
    if (!recorded) return 1;
    return options_.bot && errors.errors() > 0 ? 1 : 0;
}

InputMapper::View App::ViewForInput() const {
    InputMapper::View v;
    const PauseMenu* menu = game_.game() ? game_.game()->pauseMenu() : nullptr;
    v.menuOpen = menu && menu->isOpen();
    v.blocked = !v.menuOpen && AdOverlay::Showing(game_.plugin());
    v.flying =
        StateManager::instance && StateManager::instance->GetCurrentState() == StateManager::gameState::Main;
    v.focus = !v.menuOpen && !v.blocked && UiEvents() && UiEvents()->focused();
    if (UIManager::instance && UIManager::instance->ActionButton) {
        const ActionButton* action = UIManager::instance->ActionButton;
        if (action->actionButton && action->gameObject().activeInHierarchy() &&
            action->actionButton->IsInteractable()) {
            if (const auto* rect = action->actionButton->gameObject().GetComponent<platform::UiRect>()) {
                v.actionButton = rect->canvasCenter();
            }
        }
    }
    // A window over the button hides it, and a click there is the window's.
    if (!v.menuOpen && menu && menu->PauseButtonShown()) {
        const PauseMenu::Box b = PauseMenu::PauseButton();
        v.pauseButton = platform::Vec2{b.x, b.y};
        v.pauseButtonSize = platform::Vec2{b.w, b.h};
    }
    return v;
}

bool App::RunCommands(InputMapper& mapper, bool& running) {
    PauseMenu* menu = game_.game() ? game_.game()->pauseMenu() : nullptr;
    const bool wasOpen = menu && menu->isOpen();
    for (const auto& c : mapper.TakeCommands()) {
        using C = InputMapper::Command;
        switch (c.command) {
            case C::Quit:
                running = false;
                break;
            case C::Fullscreen: {
                const bool on = window_->ToggleFullscreen();
                if (menu) menu->fullscreen = on;
                break;
            }
            case C::TogglePause:
                if (!menu) break;
                if (menu->isOpen())
                    menu->Resume();
                else
                    menu->Open(PauseMenu::Reason::Player);
                break;
            case C::MenuUp:
                if (menu) menu->Move(-1);
                break;
            case C::MenuDown:
                if (menu) menu->Move(+1);
                break;
            case C::MenuLeft:
                if (menu) menu->Adjust(-1);
                break;
            case C::MenuRight:
                if (menu) menu->Adjust(+1);
                break;
            case C::MenuActivate:
                if (menu) menu->Activate();
                break;
            case C::MenuBack:
                if (menu) menu->Back();
                break;
            case C::MenuTap:
                if (menu) menu->Tap(c.at);
                break;
        }
    }
    const bool isOpen = menu && menu->isOpen();
    // Fingers held when the menu came up are gone for the game; the menu clears its input on resume.
    if (isOpen && !wasOpen) mapper.ReleaseAll();
    return isOpen != wasOpen;
}

void App::DrawDebugPanel() {
    const DebugManager& d = *DebugManager::instance;
    auto text = [](const platform::UiText* t) { return t ? t->text.c_str() : "-"; };
    ImGui::SetNextWindowPos(ImVec2(8, 120), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    bool open = true;
    if (ImGui::Begin("Debug (F1)", &open,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing)) {
        if (ImGui::BeginTable("beam", 3, ImGuiTableFlags_SizingFixedFit)) {
            auto row = [&](const char* name, const platform::UiText* set, const platform::UiText* calc) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(name);
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(text(set));
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(calc ? text(calc) : "");
            };
            ImGui::TableSetupColumn("beam");
            ImGui::TableSetupColumn("set");
            ImGui::TableSetupColumn("calc");
            ImGui::TableHeadersRow();
            row("power", d.powerNum, d.cPowerNum);
            row("size", d.sizeNum, d.cSizeNum);
            row("speed", d.speedNum, d.cSpeedNum);
            row("lifetime", d.lifetimeNum, d.cLifetimeNum);
            row("count", d.countNum, nullptr);
            ImGui::EndTable();
        }
        ImGui::Text("level %s   plays %s", text(d.levelNum), text(d.playCountNum));
        ImGui::Text("strength %s   earnings %s", text(d.strengthNum), text(d.earningsNum));
        ImGui::Separator();
        using B = DebugManager::Button;
        auto press = [this](B b, int status = 0) { game_.PressDebug(static_cast<int>(b), status); };
        if (ImGui::Button("+2000000 coins")) press(B::btAddCoin);
        ImGui::SameLine();
        if (ImGui::Button("all items")) press(B::btGetAllItem);
        ImGui::SameLine();
        if (ImGui::Button("no items")) press(B::btLostAllItem);
        if (ImGui::Button("level +1")) press(B::LevelUp);
        ImGui::SameLine();
        if (ImGui::Button("level -1")) press(B::LevelDown);
        ImGui::SameLine();
        if (ImGui::Button("high score")) press(B::SetHighScore);
        static const char* statuses[] = {"strength", "speed", "stamina", "offline"};
        for (int i = 0; i < 4; ++i) {
            ImGui::PushID(i);
            if (ImGui::Button("+")) press(B::StatusChangeUp, i);
            ImGui::SameLine();
            if (ImGui::Button("-")) press(B::StatusChangeDown, i);
            ImGui::SameLine();
            ImGui::TextUnformatted(statuses[i]);
            ImGui::PopID();
        }
        if (ImGui::Button(text(d.gaugeText))) press(B::DisableGauge);
        ImGui::SameLine();
        if (ImGui::Button(text(d.actionText))) press(B::DisableAction);
        if (ImGui::Button("reset save")) press(B::AllReset);
    }
    ImGui::End();
    if (!open) game_.PressDebug(static_cast<int>(DebugManager::Button::DebugOn), 0);
}

void App::DrawPanel(float dt) {
    // F3: what the frame costs, for a developer at the window.
    panelMs_ = panelMs_ * 0.95f + dt * 1000.0f * 0.05f;
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.75f);
    if (ImGui::Begin("Frame", &showPanel_,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing)) {
        ImGui::Text("%.1f ms (%.0f fps), target %d fps", panelMs_,
                    panelMs_ > 0.0f ? 1000.0f / panelMs_ : 0.0f, game_.targetFrameRate());
        ImGui::Text("draw calls %d, widgets %d", lastDrawCalls_, hud_.widgetsDrawn());
        ImGui::Text("renderer %s", window_ ? window_->rendererName().c_str() : "-");
    }
    ImGui::End();
}

void App::InstallDevice(InputMapper& mapper) {
    platform::DeviceServices* device = game_.device();
    if (!device) return;
    device->SetSystemLanguage(SystemLanguageOf(options_));
    device->SetOpenAddressHandler([](const std::string& address) {
        // Only web pages: an address from data must never start a program or open a local file.
        if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) {
            platform::Log::Warning("Not opening a non-web address: " + address);
            return;
        }
        if (SDL_OpenURL(address.c_str()) != 0)
            platform::Log::Warning("Cannot open " + address + ": " + SDL_GetError());
    });
    device->SetCaptureHandler([this](const std::string& path) {
        // Taken from the back buffer once the next frame is drawn: a window's front buffer cannot
        // be read back everywhere (Mesa's software drivers give black).
        pendingCaptures_.push_back(path);
        return true;
    });
    // A replay brings its own background notices.
    if (options_.replayPath.empty())
        mapper.SetFocusHandler([device](bool focused) { device->NotifyPause(!focused); });
}

void App::WritePendingCaptures(int drawableH, const Letterbox& box) {
    if (pendingCaptures_.empty()) return;
    glReadBuffer(GL_BACK);
    const FrameImage img = ReadFramebuffer(box.x, drawableH - box.y - box.h, box.w, box.h);
    for (const std::string& path : pendingCaptures_) {
        if (WritePng(path, img))
            platform::Log::Info("screen captured to " + path);
        else
            platform::Log::Warning("could not write the screen capture " + path);
    }
    pendingCaptures_.clear();
}

int App::RunOffscreen() {
    const bool capture = options_.mode == AppOptions::Mode::Capture;
    if (capture) {
        std::error_code ec;
        std::filesystem::create_directories(options_.captureDir, ec);
        if (ec) {
            platform::Log::Error("Cannot create " + options_.captureDir + ": " + ec.message());
            return 1;
        }
    }
    StartEarlyWork(options_.width, options_.height);
    if (!OpenGraphics(true, options_.width, options_.height)) return 1;
    // Captures and measurements play on a fresh in-memory save: repeatable, and the player's own
    // progress is never touched.
    if (!game_.Build(options_, assetRoot_, {})) return 1;
    // Captures with the developer tools show their panel.
    if (options_.dev && DebugManager::instance) DebugManager::instance->DebugOn();
    OffscreenTarget target;
    if (!target.Create(options_.width, options_.height)) return 1;
    const Letterbox box = Letterbox::Fit(options_.width, options_.height);
    const double step = 1.0 / game_.targetFrameRate();
    if (options_.shots == "gallery") {
        for (int page = 0; page < devtools::kGalleryPages; ++page) {
            galleryPage_ = page;
            target.Bind();
            DrawFrame(static_cast<float>(step), target.width(), target.height(), box, 1.0f);
            char name[64];
            std::snprintf(name, sizeof name, "gallery_%d.png", page);
            if (!WritePng(options_.captureDir + "/" + name,
                          ReadFramebuffer(0, 0, target.width(), target.height())))
                return 1;
        }
        // The advertisement overlay over the last page, from a plug-in of its own (the game's is
        // left alone): a rewarded video one second in.
        platform::NativeBridgeHost host;
        DesktopPluginSettings settings;
        settings.videoLoadSeconds = 0.0f;
        DesktopCommonPlugin plugin(host, settings);
        plugin.Advance(0.1f);
        plugin.InvokeInstance("showRewardVideo", {});
        plugin.Advance(1.0f);
        target.Bind();
        for (int pass = 0; pass < 2; ++pass) {  // the second pass has the sample's glyphs in the atlas
            ui_->BeginFrame(target.width(), target.height(), box, 1.0f);
            overlay_.Paint(*ImGui::GetForegroundDrawList(), plugin,
                           game_.game() ? game_.game()->texts() : scene::UiTexts(), ui_->fonts(), box, 1.0f);
            // The three interface languages, to see at a glance that every face was found.
            const char* sample =
                "English \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4";
            ui_->fonts().NoteMissing(sample);
            const auto at = box.ToPixels({40.0f, 260.0f});
            DrawOutlinedText(*ImGui::GetForegroundDrawList(), ui_->fonts().body(), 64.0f * box.Scale(), at,
                             1000.0f * box.Scale(), 0.0f, 1, 0, sample, IM_COL32(255, 255, 255, 255),
                             IM_COL32(0, 0, 0, 255), 3.0f * box.Scale());
            ImDrawData* data = ui_->EndFrame();
            glViewport(0, 0, target.width(), target.height());
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            ui_->Render(data);
        }
        if (!WritePng(options_.captureDir + "/gallery_ad.png",
                      ReadFramebuffer(0, 0, target.width(), target.height()))) {
            return 1;
        }
        std::printf("wrote %d gallery pages and the ad overlay to %s\n", devtools::kGalleryPages,
                    options_.captureDir.c_str());
        return 0;
    }
    if (std::unique_ptr<devtools::ScriptedTour> tour = ScriptedTourFor(options_.shots))
        return RunScriptedTour(*tour, target, box, step);
    // A set whose tour could not be made from this game has nothing to show.
    if (options_.shots == "desktop" || options_.shots == "loop" || options_.shots == "tour" ||
        options_.shots == "seasoned")
        return 1;
    devtools::FrameStats stats;
    int written = 0, bad = 0;
    FrameImage first;  // --check-frames: a play must move, so later frames must differ from it
    double mostChange = 0.0;
    // --stats --plays N plays until the bot has ended N plays, however many frames they take.
    const bool untilPlays = !capture && options_.statsPlays > 0;
    const int frames = untilPlays ? kMaxStatsFrames : options_.frames;
    for (int i = 0; i < frames && !(untilPlays && game_.playsEnded() >= options_.statsPlays); ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        const auto frameStart = std::chrono::steady_clock::now();
        game_.Step(step);
        const GameHost::StepCost stepCost = game_.lastStepCost();
        target.Bind();
        FrameCost cost = DrawFrame(static_cast<float>(step), target.width(), target.height(), box, 1.0f);
        if (!capture) {
            // Waiting for the GL here shows what the rasteriser costs apart from the CPU side.
            const auto tg = std::chrono::steady_clock::now();
            glFinish();
            cost.gpuMs = MsSince(tg);
        }
        // The first frames build the font atlas and compile shaders; they say nothing about play.
        if (i >= kWarmUpFrames) {
            devtools::FrameStats::Sample sample;
            sample.simulationMs = stepCost.gameMs;
            sample.botMs = stepCost.botMs;
            sample.drawBuildMs = cost.buildMs;
            sample.gpuSubmitMs = cost.submitMs;
            sample.gpuFinishMs = cost.gpuMs;
            sample.frameMs = MsSince(frameStart);
            sample.drawCalls = cost.drawCalls;
            sample.triangles = cost.triangles;
            stats.Add(sample);
        }
        // Between frames, as the window does: the programs still waiting are built one at a time.
        renderer_->WarmUp();
        if (capture && (i + 1) % options_.every == 0) {
            const FrameImage img = ReadFramebuffer(0, 0, target.width(), target.height());
            char name[64];
            std::snprintf(name, sizeof name, "frame_%05d.png", i + 1);
            if (!WritePng(options_.captureDir + "/" + name, img)) return 1;
            ++written;
            std::string why;
            if (options_.checkFrames && !img.LooksLikeAPicture(why)) {
                platform::Log::Error(std::string(name) + " is not a picture: " + why);
                ++bad;
            }
            if (options_.checkFrames) {
                if (first.rgba.empty())
                    first = img;
                else
                    mostChange = std::max(mostChange, img.DifferenceFrom(first));
            }
        }
    }
    glFinish();
    if (capture) {
        std::printf("wrote %d frames to %s\n", written, options_.captureDir.c_str());
        if (options_.checkFrames && written > 1) {
            std::printf("largest change from the first frame: %.1f%% of the pixels\n", mostChange * 100.0);
            if (mostChange < 0.08) {  // an idle title moves about 4%, a play far more
                platform::Log::Error("The frames hardly change: nothing seems to be playing");
                ++bad;
            }
        }
        if (bad > 0) return 1;
    } else {
        if (untilPlays && game_.playsEnded() < options_.statsPlays) {
            platform::Log::Error("--stats: the bot ended " + std::to_string(game_.playsEnded()) + " of " +
                                 std::to_string(options_.statsPlays) + " plays in " +
                                 std::to_string(kMaxStatsFrames) + " frames");
            return 1;
        }
        std::printf("renderer: %s, canvas %dx%d\n", window_->rendererName().c_str(), options_.width,
                    options_.height);
        if (untilPlays) std::printf("plays: %d\n", game_.playsEnded());
        std::printf("%s", stats.Report().c_str());
    }
    return 0;
}

// A scripted tour: the game plays on while the tour says what to do and which frames to keep. A tour
// drawn every frame keeps the frame as drawn (the reward stages' views are rendered as the frames
// go); one drawn only at its pictures draws each twice, the first may add glyphs to the atlas that
// the second then has, or once with the time since the last picture for the play tours.
std::unique_ptr<devtools::ScriptedTour> App::ScriptedTourFor(const std::string& set) {
    if (set == "tour" || set == "seasoned") {
        const platform::Scene* scene = game_.scene();
        if (!scene) return nullptr;
        return std::make_unique<devtools::PlayTour>(
            set == "seasoned" ? devtools::PlayTour::Player::Seasoned : devtools::PlayTour::Player::New,
            *scene, game_.plugin());
    }
    if (set == "rewards") return std::make_unique<devtools::RewardTour>();
    if (set == "collection") return std::make_unique<devtools::CollectionTour>();
    if (set == "loop")
        return std::make_unique<devtools::LoopTour>(options_.offlineMinutes.has_value(),
                                                    [this] { game_.StopBot(); });
    // The pause menu is the scene's; a game built without one has no desktop screens to show.
    PauseMenu* menu = game_.game() ? game_.game()->pauseMenu() : nullptr;
    if (set == "desktop" && menu) return std::make_unique<devtools::DesktopTour>(*menu);
    return nullptr;
}

int App::RunScriptedTour(devtools::ScriptedTour& tour, OffscreenTarget& target, const Letterbox& box,
                         double step) {
    using Drawing = devtools::ScriptedTour::Drawing;
    const bool everyFrame = tour.drawing() == Drawing::EveryFrame;
    auto draw = [&](float dt) { DrawFrame(dt, target.width(), target.height(), box, 1.0f); };
    int taken = 0;
    int lastDrawn = 0;  // the frames stepped when a picture was last drawn
    tour.Start();
    // Up to ten minutes of play; each wait of the tour has a shorter limit of its own.
    for (int i = 0; i < 60 * 60 * 10 && !tour.done(); ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        game_.Step(step);
        bool drawn = false;
        do {
            const std::string shot = tour.Advance(step);
            if (everyFrame && !drawn) {
                target.Bind();
                draw(static_cast<float>(step));
                drawn = true;
            }
            if (shot.empty()) continue;
            if (tour.drawing() == Drawing::AtShots) {
                target.Bind();
                draw(static_cast<float>(step));
                draw(static_cast<float>(step));
            } else if (tour.drawing() == Drawing::AtShotsCatchingUp) {
                target.Bind();
                draw(static_cast<float>(step) * static_cast<float>(i + 1 - lastDrawn));
                lastDrawn = i + 1;
            }
            char name[96];
            std::snprintf(name, sizeof name, "%02d_%s.png", ++taken, shot.c_str());
            if (!WritePng(options_.captureDir + "/" + name,
                          ReadFramebuffer(0, 0, target.width(), target.height()))) {
                return 1;
            }
            std::printf("%s at %.1f s\n", name, game_.elapsed());
        } while (tour.again());
    }
    return tour.done() && !tour.failed() ? 0 : 1;
}

int App::RunHeadless() {
    if (!options_.replayPath.empty()) return run::RunReplayFile(options_.replayPath, std::cout, assetRoot_);
    run::HeadlessOptions h;
    h.recordPath = options_.recordPath;
    h.devTools = options_.dev;
    h.bot = options_.bot;
    h.plays = options_.plays;
    h.seed = options_.seed;
    h.assetRoot = assetRoot_;
    h.offlineMinutes = options_.offlineMinutes;
    h.systemLanguage = SystemLanguageOf(options_);
    h.consentRegion = options_.consentRegion;
    if (!options_.dataDir.empty()) {
        h.dataDir = PrepareDataDir(options_.dataDir);
        if (h.dataDir.empty()) return 1;
        BackUpDaily(h.dataDir);
    }
    // Stopped from outside, the run still leaves the game as a player would. A signal the run was
    // started with ignored (a background job's SIGINT) stays ignored, as SDL leaves it in a window.
    struct sigaction stop {};
    stop.sa_handler = NoteStopSignal;
    sigemptyset(&stop.sa_mask);
    struct sigaction before[2]{};
    const int signals[2] = {SIGINT, SIGTERM};
    for (int i = 0; i < 2; ++i) {
        sigaction(signals[i], nullptr, &before[i]);
        if (before[i].sa_handler == SIG_DFL) sigaction(signals[i], &stop, nullptr);
    }
    h.stopRequested = [] { return static_cast<int>(stopSignal); };
    const int code = run::RunHeadless(h);
    for (int i = 0; i < 2; ++i) sigaction(signals[i], &before[i], nullptr);
    return code;
}

int App::RunSaveCommand() {
    const std::string saveDir = PrepareDataDir(options_.dataDir);
    if (saveDir.empty()) return 1;
    const auto now = std::chrono::system_clock::now();
    std::string message;
    bool ok = false;
    platform::SaveBackups backups(saveDir);
    switch (options_.mode) {
        case AppOptions::Mode::ExportSave:
            ok = SaveTransfer::ExportFile(saveDir, options_.saveFile, message);
            break;
        case AppOptions::Mode::ImportSave:
            ok = SaveTransfer::ImportFile(saveDir, options_.saveFile, now, message);
            break;
        case AppOptions::Mode::ListBackups: {
            const auto names = backups.List();
            for (const auto& name : names) std::printf("%s\n", name.c_str());
            if (names.empty()) std::printf("no backups in %s\n", backups.folder().c_str());
            return 0;
        }
        case AppOptions::Mode::RestoreBackup:
            ok = SaveTransfer::RestoreBackup(saveDir, options_.backupName, now, message);
            break;
        default:
            return 2;
    }
    if (!ok) {
        std::fprintf(stderr, "starvane: %s\n", message.c_str());
        return 1;
    }
    // An export to standard output is the whole of it: the line goes beside it, not into it.
    const bool exportedToStdout = options_.mode == AppOptions::Mode::ExportSave &&
                                  SaveTransfer::WritesToStandardOutput(options_.saveFile);
    std::fprintf(exportedToStdout ? stderr : stdout, "%s\n", message.c_str());
    return 0;
}

}  // namespace app

#include "web/WebApp.h"

#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "app/DataDir.h"
#include "app/SdlAudioOutput.h"
#include "app/StartupTrace.h"
#include "bridges/DesktopCommonPlugin.h"
#include "bridges/LocalizationManager.h"
#include "economy/DoubleExtensions.h"
#include "platform/audio/AudioSystem.h"
#include "platform/bridge/DeviceServices.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SaveBackups.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiToggle.h"
#include "play/StateManager.h"
#include "run/Bot.h"
#include "run/DataCheck.h"
#include "save/SavePrefs.h"
#include "save/SaveTransfer.h"
#include "scene/GameScene.h"
#include "screens/PauseMenu.h"
#include "screens/ResultUI.h"
#include "screens/SkinUI.h"
#include "screens/UIManager.h"

extern "C" {
// web_library.js
void web_sync_save_if_changed();
void web_flush_save();
void web_request_fullscreen();
void web_show_menu_extras(int open);
void web_first_frame();
void web_flush_console();
void web_lean_context();
void web_stopped(const char* why);
}

namespace web {

namespace {

// The bot plays at the headless runner's fixed step, so its plays are the headless plays.
constexpr double kBotStep = 1.0 / 60.0;
// How long the bot's steps may take of one animation frame; the rest is the drawing.
constexpr double kBotBudgetMs = 12.0;
// A look at the clock is a trip into JavaScript, a few percent of a step's time when made every
// step: the budget is checked every few steps instead (a step takes some tens of microseconds).
constexpr int kBotStepsPerClockLook = 8;
// How often the page draws while the bot plays.
constexpr double kBotDrawMs = 100.0;

double NowMs() {
    return emscripten_get_now();
}

}  // namespace

WebApp::WebApp(app::AppOptions options) : App(std::move(options)) {}

bool WebApp::Start() {
    assetRoot_ = app::FindAssetRoot(options_.assets);
    // The data is checked once the first frame is up (CheckDataOnce): the check reads every data
    // file, a good part of the start, and on a page with no threads nothing can run beside it.
    // What the game writes before then stays in the page's memory: the browser's storage gets
    // nothing until the check has passed, so a refused file leaves the stored save as it was.
    // A bot run plays on a store of its own, as the headless bot does: the player's save is not its.
    std::string saveDir;
    if (!options_.bot) {
        // The page mounts this folder before the game starts; it is the page's own, not a user's.
        saveDir = kSaveDir;
        std::error_code ec;
        if (std::filesystem::exists(kPendingImport, ec)) {
            std::string message;
            const bool ok =
                SaveTransfer::ImportFile(saveDir, kPendingImport, std::chrono::system_clock::now(), message);
            (ok ? platform::Log::Info : platform::Log::Error)("import: " + message);
            std::filesystem::remove(kPendingImport, ec);
        }
        platform::SaveBackups backups(saveDir);
        if (const auto made = backups.MakeDaily(std::chrono::system_clock::now()))
            platform::Log::Info("Save backed up as " + backups.folder() + "/" + *made);
    }
    app::StartupMark("save opened");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        platform::Log::Error(std::string("Cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    sdlUp_ = true;
    if (options_.bot) game_.UseFrameClock();
    if (!game_.Build(options_, assetRoot_, saveDir)) return false;
    app::StartupMark("built");
    // The font atlas is built for the canvas the page has (one built for another size would be
    // built again before the first frame) and, in English, with the Latin letters alone: the
    // Japanese and Korean ones, most of the atlas's work, join it once the first frame is up.
    const int canvasW =
        EM_ASM_INT({ return Math.round(Module.canvas.clientWidth * (window.devicePixelRatio || 1)); });
    const int canvasH =
        EM_ASM_INT({ return Math.round(Module.canvas.clientHeight * (window.devicePixelRatio || 1)); });
    const bool english = !LocalizationManager::instance || LocalizationManager::instance->GetLanguage() ==
                                                               LocalizationManager::Language::English;
    const bool sized = canvasW > 0 && canvasH > 0;
    StartEarlyWork(sized ? canvasW : 540, sized ? canvasH : 960, english);
    app::StartupMark("early work");
    web_lean_context();
    if (!OpenGraphics(false, 540, 960)) return false;
    InstallDevice(mapper_);
    if (PauseMenu* menu = game_.game() ? game_.game()->pauseMenu() : nullptr) {
        menu->onToggleFullscreen = [] { web_request_fullscreen(); };
        // A page cannot close itself: quitting stops the game with its save stored, as on the desktop.
        menu->onQuit = [this] { running_ = false; };
    }
    lastNow_ = NowMs();
    return true;
}

void WebApp::StartSound() {
    if (soundStarted_ || options_.bot) return;
    soundStarted_ = true;
    // The page resumes the audio context from within the same touch (browsers start sound only
    // from one); the device opened here plays once it runs.
    if (platform::AudioSystem* audio = game_.audio())
        audio->SetOutput(std::make_unique<app::SdlAudioOutput>());
}

void WebApp::PageHidden(bool hidden) {
    if (platform::DeviceServices* device = game_.device()) device->NotifyPause(hidden);
    if (hidden && dataChecked_) web_flush_save();
}

bool WebApp::CheckDataOnce() {
    if (dataChecked_) return true;
    if (auto fault = run::CheckData(assetRoot_)) {
        std::fprintf(stderr, "starvane: refusing to start: %s\n", fault->line.c_str());
        running_ = false;
        emscripten_cancel_main_loop();
        web_stopped(fault->line.c_str());
        return false;
    }
    dataChecked_ = true;
    return true;
}

std::string WebApp::ExportSave() const {
    const platform::PrefStore* store = game_.game() ? game_.game()->services().prefs : nullptr;
    return store ? SaveTransfer::ToJson(*store) : std::string();
}

std::string WebApp::ImportSave(const std::string& text) {
    if (!dataChecked_) return "the game is still starting";
    if (static_cast<long long>(text.size()) > SaveTransfer::kMaxFileBytes) return "the file is too large";
    std::string error;
    if (!SaveTransfer::FromJson(text, error)) return error.empty() ? "not a save file" : error;
    {
        std::ofstream out(kPendingImport, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return "cannot keep the file for the next start";
    }
    // What is running now is stored first; the next start keeps it in the backups and replaces it.
    PageHidden(true);
    return "";
}

std::string WebApp::Status() const {
    nlohmann::json j;
    static const char* names[] = {"Title", "Charge", "Main", "Result", "Skin"};
    const int s = StateManager::instance ? static_cast<int>(StateManager::instance->GetCurrentState()) : -1;
    j["state"] = s >= 0 && s < 5 ? names[s] : "none";
    if (const SavePrefs* save = SavePrefs::instance) {
        j["coins"] = DoubleExtensions::ToReadableString(save->coin);
        j["plays"] = save->GetPlayCount();
        j["level"] = save->level;
    }
    int dw = 0, dh = 0, ww = 0, wh = 0;
    window_->DrawableSize(dw, dh);
    window_->WindowSize(ww, wh);
    const float toCss = dw > 0 ? static_cast<float>(ww) / static_cast<float>(dw) : 1.0f;
    const app::Letterbox box = app::Letterbox::Fit(dw, dh);
    j["drawable"] = {dw, dh};
    j["box"] = {box.x * toCss, box.y * toCss, box.w * toCss, box.h * toCss};
    const UIManager* ui = UIManager::instance;
    if (ui) {
        j["shot"] = static_cast<int>(ui->UIMainStateSet);
        j["circle"] = ui->GetCirclePoint();
    }
    const ResultUI* result = ui ? ui->ResultUI : nullptr;
    if (result && result->btCollect && result->btCollect->gameObject().activeInHierarchy() &&
        result->btCollect->IsInteractable()) {
        if (const auto* rect = result->btCollect->gameObject().GetComponent<platform::UiRect>()) {
            const platform::Vec2 c = rect->canvasCenter();
            j["collect"] = {c.x, c.y};
        }
    }
    // The collection screen a level gained opens after the result, and the toggle that closes it.
    const platform::UiToggle* close = ui && ui->SkinUI ? ui->SkinUI->SkinUIButton : nullptr;
    if (close && close->gameObject().activeInHierarchy()) {
        if (const auto* rect = close->gameObject().GetComponent<platform::UiRect>()) {
            const platform::Vec2 c = rect->canvasCenter();
            j["closeCollection"] = {c.x, c.y};
        }
    }
    const app::InputMapper::View view = ViewForInput();
    if (view.actionButton) j["action"] = {view.actionButton->x, view.actionButton->y};
    j["menu"] = view.menuOpen;
    return j.dump();
}

void WebApp::BotSteps(double dt) {
    // Once the run is over the game goes on at the page's own pace, the bot's hands off it.
    if (botDone_) {
        game_.Step(dt);
        return;
    }
    const double t0 = NowMs();
    int steps = 0;
    while (!botDone_ && (steps++ % kBotStepsPerClockLook != 0 || NowMs() - t0 < kBotBudgetMs)) {
        const int before = game_.playsEnded();
        game_.Step(kBotStep);
        if (game_.playsEnded() == before || !game_.bot()) continue;
        ++botReported_;
        // The native measure times its runs from the end of their first play (it takes out a
        // run of one play with the start-up), so the page notes where its first play ended too.
        if (botReported_ == 1) botFirstPlayMs_ = botStepMs_ + (NowMs() - t0);
        const run::Bot::PlayReport& r = game_.bot()->lastPlay();
        std::printf("%s\n", run::PlayLine(botReported_, r).c_str());
        tally_.Add(r);
        if (botReported_ >= options_.plays) botDone_ = true;
    }
    // The lines the steps wrote reach the console here, so their cost is counted with the steps.
    web_flush_console();
    botStepMs_ += NowMs() - t0;
    if (botDone_) {
        std::printf("%s\n", tally_.Line().c_str());
        std::printf("web bot: %d plays in %.3f s of steps, %.3f plays/s; after the first play %.3f s\n",
                    botReported_, botStepMs_ / 1000.0,
                    botStepMs_ > 0.0 ? botReported_ * 1000.0 / botStepMs_ : 0.0,
                    (botStepMs_ - botFirstPlayMs_) / 1000.0);
        std::fflush(stdout);
        game_.StopBot();
    }
}

void WebApp::Frame() {
    if (framesShown_ == 0) app::StartupMark("frame");
    // The first frame is shown before the check; the next one starts with it, and the one after
    // adds the letters the first atlas held back.
    if (framesShown_ > 0 && !CheckDataOnce()) return;
    if (framesShown_ == 2) ui_->fonts().ReleaseHeld();
    if (!running_) {
        PageHidden(true);
        emscripten_cancel_main_loop();
        web_stopped("Starvane is closed; your progress is saved. Reload the page to play again.");
        return;
    }
    app::InputMapper::Geometry g;
    int ww = 0, wh = 0;
    window_->DrawableSize(g.drawableW, g.drawableH);
    window_->WindowSize(ww, wh);
    g.windowToPixels = ww > 0 ? static_cast<float>(g.drawableW) / static_cast<float>(ww) : 1.0f;
    g.box = app::Letterbox::Fit(g.drawableW, g.drawableH);
    app::InputMapper::View view = ViewForInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (ui_->ProcessEvent(e)) continue;
        if (e.type == SDL_FINGERDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_KEYDOWN ||
            e.type == SDL_CONTROLLERBUTTONDOWN)
            StartSound();
        if (options_.bot) continue;  // the bot's touches are the only ones in a bot run
        if (DesktopCommonPlugin* plugin = game_.plugin(); app::AdOverlay::Showing(plugin) && !view.menuOpen) {
            if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
                const bool video =
                    plugin->overlay().kind == DesktopCommonPlugin::Overlay::Kind::RewardedVideo;
                if (app::AdOverlay::PressClose(
                        *plugin, g.box.ToCanvas(static_cast<float>(e.button.x) * g.windowToPixels,
                                                static_cast<float>(e.button.y) * g.windowToPixels))) {
                    game_.NoteAdClosed(video);
                }
            }
            if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
                e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION) {
                continue;
            }
        }
        mapper_.Handle(e, g, game_.input(), view);
        if (RunCommands(mapper_, running_)) view = ViewForInput();
    }
    const double now = NowMs();
    // As the desktop's frame: real time, clamped so a stall is not one giant step.
    const double dt = std::min((now - lastNow_) / 1000.0, 1.0 / 3.0);
    lastNow_ = now;
    if (options_.bot) {
        // The bot plays only on checked data; its plays do not depend on which frame they start in.
        if (dataChecked_) BotSteps(dt);
    } else {
        mapper_.Tick(static_cast<float>(dt), game_.input(), view);
        game_.Step(dt);
    }
    // While the bot plays, a picture every tenth of a second is enough to follow it: the browser
    // draws on the processor here, and a picture every animation frame took cores from the steps.
    const bool botPlaying = options_.bot && !botDone_ && framesShown_ > 2;
    if (!botPlaying || now - lastDrawn_ >= kBotDrawMs) {
        const double sinceDrawn = botPlaying ? std::min((now - lastDrawn_) / 1000.0, 1.0 / 3.0) : dt;
        lastDrawn_ = now;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (framesShown_ == 0) app::StartupMark("stepped");
        DrawFrame(static_cast<float>(sinceDrawn), g.drawableW, g.drawableH, g.box, g.windowToPixels);
        window_->Swap();
        if (framesShown_++ == 0) {
            app::StartupMark("first-frame");
            web_first_frame();
        }
    }
    if (!devicesStarted_) {
        devicesStarted_ = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            platform::Log::Warning(std::string("No gamepads: ") + SDL_GetError());
    }
    renderer_->WarmUp();
    const PauseMenu* menu = game_.game() ? game_.game()->pauseMenu() : nullptr;
    web_show_menu_extras(menu && menu->isOpen() && !options_.bot ? 1 : 0);
    if (dataChecked_) web_sync_save_if_changed();
}

}  // namespace web

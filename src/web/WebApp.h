#pragma once

#include <string>

#include "app/App.h"
#include "app/InputMapper.h"
#include "run/Headless.h"

namespace web {

// The browser front end: the desktop's window pieces (renderer, interface layer, input mapping,
// game host) driven one frame per animation frame of the page instead of by a loop of its own.
// The page's save lives in IndexedDB, mounted at kSaveDir before the game starts.
class WebApp : public app::App {
public:
    static constexpr const char* kSaveDir = "/save";
    // An imported save waits here for the next start, which applies it before the game opens the store.
    static constexpr const char* kPendingImport = "/save/pending-import.json";

    explicit WebApp(app::AppOptions options);

    // Builds the game and opens the canvas; false when it cannot run (said on the console).
    bool Start();
    // One animation frame: input, the game's step (the bot's steps in a bot run), drawing.
    void Frame();

    // The page was hidden (or shown again): the desktop's focus loss, which pauses the game, stores
    // the end time and commits the save.
    void PageHidden(bool hidden);
    // The save as its export file, from the store the game is using.
    std::string ExportSave() const;
    // Checks an export file; when it passes, keeps it for the next start and returns "" (the page
    // then reloads); otherwise the line that says why it was refused.
    std::string ImportSave(const std::string& text);
    // What the page's test reads: the game state, the save's coins, plays and level, the letterbox
    // in CSS pixels and where the result's collect button is (canvas units), as one JSON object.
    std::string Status() const;

private:
    void BotSteps(double dt);
    void StartSound();
    // The data check, run once the first frame is up; false when a file is refused (the game stops).
    bool CheckDataOnce();

    app::InputMapper mapper_;
    bool running_ = true;
    bool devicesStarted_ = false;
    bool soundStarted_ = false;
    // Until the data has passed its check, nothing the game wrote reaches the browser's storage.
    bool dataChecked_ = false;
    int framesShown_ = 0;
    double lastNow_ = 0.0;
    double lastDrawn_ = 0.0;  // when the page last drew (the bot's run draws less often)
    // The bot run: plays reported so far, their rewards, and the time its steps took.
    int botReported_ = 0;
    run::RewardTally tally_;
    double botStepMs_ = 0.0;
    double botFirstPlayMs_ = 0.0;  // of the steps, when the first play ended
    bool botDone_ = false;
};

}  // namespace web

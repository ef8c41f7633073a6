#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/bridge/DeviceServices.h"

namespace app {

// What the command line asked for. Every mode builds the same game scene; they differ in how frames
// are driven (wall clock or fixed step) and where they go (window, PNG files, nowhere).
struct AppOptions {
    enum class Mode : int {
        Window = 0,
        Headless = 1,
        Capture = 2,
        Stats = 3,
        Help = 4,
        ExportSave = 5,
        ImportSave = 6,
        ListBackups = 7,
        RestoreBackup = 8,
        CheckData = 9,
        Simulate = 10,
    };

    Mode mode = Mode::Window;
    bool bot = false;
    int plays = 1;
    std::optional<uint32_t> seed;
    std::string dataDir;  // empty: the user's data directory
    // The data folder; empty: STARVANE_ASSET_DIR, then beside the program, then the source tree.
    std::string assets;
    std::string captureDir;
    int frames = 600;      // capture and stats: frames to run
    int statsPlays = 0;    // stats: run until the bot has ended this many plays (--plays); 0: --frames
    int windowFrames = 0;  // window: close after this many frames (--frames); 0: when the player does
    int every = 1;         // capture: write one PNG per this many frames
    int width = 540;       // capture and stats: size of the rendered canvas in pixels
    int height = 960;
    bool checkFrames = false;           // capture: fail unless the written frames show a picture
    std::string shots;                  // capture: named screenshot set instead of numbered frames
    std::string saveFile;               // export and import: the JSON file
    std::string backupName;             // restore: one of the names --list-backups prints
    std::optional<int> offlineMinutes;  // start as if away this many minutes
    std::string lang;                   // a language code: the interface language instead of the system's
    bool consentRegion = false;         // the desktop plug-in asks for consent, as in a consent region
    bool dev = false;  // the developer tools: debug panel (F1), capture keys D and S, preview keys Q and W
    std::string recordPath;  // window or headless: write a replay of the run here
    std::string replayPath;  // play this replay back instead of live input (window, or --headless)
    int players = 1;         // simulate: players, each from a fresh save
    int workers = 0;         // simulate: worker processes; 0: one per core
    int days = 0;            // simulate: days of sessions per player; 0: one session of --plays plays
    // simulate: players A..B-1 of the --players run; unset: all of them
    std::optional<std::pair<int, int>> playerRange;
    std::string outDir;         // simulate: where plays.csv and settings.txt go
    std::string sheets;         // simulate: changed data files standing in for the shipped ones
    bool simulateFull = false;  // simulate: every player through the full game, pictures and all
};

// Parses argv; on a bad command line returns nothing and fills `error` with one line for the user.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();
// The language the game is told the device speaks: --lang, else the locale of the environment.
platform::DeviceServices::SystemLanguage SystemLanguageOf(const AppOptions& options);

}  // namespace app

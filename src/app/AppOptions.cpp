#include "app/AppOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <set>

namespace app {

namespace {

bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= lo && out <= hi;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    long long a = 0, b = 0;
    if (!ParseInt(text.substr(0, x), 90, 4320, a) || !ParseInt(text.substr(x + 1), 160, 7680, b))
        return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

const char* ModeName(AppOptions::Mode m) {
    switch (m) {
        case AppOptions::Mode::Window:
            return "a window run (add --headless for a run without one)";
        case AppOptions::Mode::Headless:
            return "--headless";
        case AppOptions::Mode::Capture:
            return "--capture";
        case AppOptions::Mode::Stats:
            return "--stats";
        case AppOptions::Mode::Help:
            return "--help";
        case AppOptions::Mode::ExportSave:
            return "--export-save";
        case AppOptions::Mode::ImportSave:
            return "--import-save";
        case AppOptions::Mode::ListBackups:
            return "--list-backups";
        case AppOptions::Mode::RestoreBackup:
            return "--restore-backup";
        case AppOptions::Mode::CheckData:
            return "--check-data";
        case AppOptions::Mode::Simulate:
            return "--simulate";
    }
    return "this mode";
}

// An option the chosen mode would ignore is refused, so nobody waits on a setting that does nothing.
std::optional<std::string> RefusedOption(AppOptions::Mode m, const std::set<std::string>& given) {
    std::set<std::string> allowed;
    switch (m) {
        case AppOptions::Mode::Window:
            allowed = {"--bot",    "--plays", "--data-dir", "--seed",   "--assets", "--offline-minutes",
                       "--frames", "--dev",   "--record",   "--replay", "--lang",   "--consent-region"};
            break;
        case AppOptions::Mode::Headless:
            allowed = {"--bot", "--plays",  "--seed",   "--data-dir", "--assets",        "--offline-minutes",
                       "--dev", "--record", "--replay", "--lang",     "--consent-region"};
            break;
        case AppOptions::Mode::Capture:
            allowed = {"--frames", "--every",  "--bot",
                       "--seed",   "--size",   "--check-frames",
                       "--shots",  "--assets", "--offline-minutes",
                       "--dev",    "--lang",   "--consent-region"};
            break;
        case AppOptions::Mode::Stats:
            allowed = {"--frames", "--plays", "--seed", "--size", "--assets"};
            break;
        case AppOptions::Mode::CheckData:
            allowed = {"--assets"};
            break;
        case AppOptions::Mode::Simulate:
            allowed = {"--players", "--plays", "--seed", "--out", "--sheets", "--workers", "--assets"};
            break;
        case AppOptions::Mode::Help:
            break;
        case AppOptions::Mode::ExportSave:
        case AppOptions::Mode::ImportSave:
        case AppOptions::Mode::ListBackups:
        case AppOptions::Mode::RestoreBackup:
            allowed = {"--data-dir"};
            break;
    }
    for (const auto& g : given) {
        if (!allowed.count(g)) return g;
    }
    return std::nullopt;
}

}  // namespace

const char* UsageText() {
    return "usage:\n"
           "  starvane [--bot] [--plays N] [--data-dir D] [--offline-minutes M] [--frames N]  play in a "
           "window (the bot "
           "plays its plays and closes it)\n"
           "  starvane --headless [--bot] [--plays N] [--seed S] [--data-dir D] [--offline-minutes M]\n"
           "  starvane --capture DIR --frames N [--every K] [--bot] [--seed S] [--size WxH] [--dev]\n"
           "  starvane --capture DIR --shots tour|seasoned|gallery|desktop|rewards|loop|collection [--seed "
           "S] [--size WxH]\n"
           "  starvane --stats [--frames N | --plays N] [--seed S] [--size WxH]\n"
           "  starvane --export-save FILE [--data-dir D]   write every saved key to FILE as JSON\n"
           "  starvane --import-save FILE [--data-dir D]   replace the save with FILE (the old one is backed "
           "up)\n"
           "  starvane --list-backups [--data-dir D]\n"
           "  starvane --restore-backup NAME [--data-dir D]\n"
           "  starvane --check-data                      check every data file and exit\n"
           "  starvane --replay FILE [--headless]          play a replay back and check its state hashes\n"
           "  starvane --simulate --players P --plays N --out DIR [--seed S] [--sheets DIR] [--workers W]\n"
           "                                             balance run: plays.csv of P simulated players\n"
           "every mode that plays takes --assets DIR (or STARVANE_ASSET_DIR) for another data folder\n"
           "a window or headless run also takes:\n"
           "  --dev            developer tools: F1 debug panel, D/S capture keys, Q/W preview keys\n"
           "  --record FILE    write a replay of the run to FILE\n"
           "a window, headless or capture run also takes:\n"
           "  --lang en|ja|ko  the interface language instead of the system's\n"
           "  --consent-region the plug-in asks for consent: the consent dialog opens at the first start\n";
}

std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    std::set<std::string> given;  // options other than the mode, to refuse those the mode ignores
    int modes = 0;
    auto setMode = [&](AppOptions::Mode m) {
        o.mode = m;
        ++modes;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        long long n = 0;
        if (a == "--headless") {
            setMode(AppOptions::Mode::Headless);
        } else if (a == "--stats") {
            setMode(AppOptions::Mode::Stats);
        } else if (a == "--help" || a == "-h") {
            setMode(AppOptions::Mode::Help);
        } else if (a == "--list-backups") {
            setMode(AppOptions::Mode::ListBackups);
        } else if (a == "--export-save" || a == "--import-save") {
            const auto* v = value("a file");
            if (!v) return std::nullopt;
            setMode(a == "--export-save" ? AppOptions::Mode::ExportSave : AppOptions::Mode::ImportSave);
            o.saveFile = *v;
        } else if (a == "--restore-backup") {
            const auto* v = value("a backup name");
            if (!v) return std::nullopt;
            setMode(AppOptions::Mode::RestoreBackup);
            o.backupName = *v;
        } else if (a == "--check-data") {
            setMode(AppOptions::Mode::CheckData);
        } else if (a == "--simulate") {
            setMode(AppOptions::Mode::Simulate);
        } else if (a == "--out" || a == "--sheets") {
            const auto* v = value("a directory");
            if (!v) return std::nullopt;
            (a == "--out" ? o.outDir : o.sheets) = *v;
        } else if (a == "--assets") {
            const auto* v = value("a directory");
            if (!v) return std::nullopt;
            o.assets = *v;
        } else if (a == "--lang") {
            const auto* v = value("en, ja or ko");
            if (!v) return std::nullopt;
            if (*v != "en" && *v != "ja" && *v != "ko") {
                error = "--lang: expected en, ja or ko: " + *v;
                return std::nullopt;
            }
            o.lang = *v;
        } else if (a == "--consent-region") {
            o.consentRegion = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--record" || a == "--replay") {
            const auto* v = value("a file");
            if (!v) return std::nullopt;
            (a == "--record" ? o.recordPath : o.replayPath) = *v;
        } else if (a == "--check-frames") {
            o.checkFrames = true;
        } else if (a == "--capture") {
            const auto* v = value("a directory");
            if (!v) return std::nullopt;
            setMode(AppOptions::Mode::Capture);
            o.captureDir = *v;
        } else if (a == "--data-dir") {
            const auto* v = value("a directory");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--shots") {
            const auto* v = value("a set name");
            if (!v) return std::nullopt;
            o.shots = *v;
        } else if (a == "--plays" || a == "--frames" || a == "--every" || a == "--seed" || a == "--players" ||
                   a == "--workers") {
            const auto* v = value("a number");
            if (!v) return std::nullopt;
            const long long hi = a == "--seed" ? 0xFFFFFFFFLL : 10000000LL;
            if (!ParseInt(*v, a == "--seed" ? 0 : 1, hi, n)) {
                error = a + ": not a number in range: " + *v;
                return std::nullopt;
            }
            if (a == "--plays") o.plays = static_cast<int>(n);
            if (a == "--frames") o.frames = static_cast<int>(n);
            if (a == "--every") o.every = static_cast<int>(n);
            if (a == "--seed") o.seed = static_cast<uint32_t>(n);
            if (a == "--players") o.players = static_cast<int>(n);
            if (a == "--workers") o.workers = static_cast<int>(n);
        } else if (a == "--offline-minutes") {
            const auto* v = value("a number of minutes");
            if (!v) return std::nullopt;
            // Up to ten years back; beyond that no clock is plausible.
            if (!ParseInt(*v, 0, 10LL * 366 * 24 * 60, n)) {
                error = a + ": not a number of minutes in range: " + *v;
                return std::nullopt;
            }
            o.offlineMinutes = static_cast<int>(n);
        } else if (a == "--size") {
            const auto* v = value("WIDTHxHEIGHT");
            if (!v) return std::nullopt;
            if (!ParseSize(*v, o.width, o.height)) {
                error = "--size: expected WIDTHxHEIGHT, e.g. 540x960: " + *v;
                return std::nullopt;
            }
        } else {
            error = "unknown option: " + a;
            return std::nullopt;
        }
        if (a != "--headless" && a != "--stats" && a != "--help" && a != "-h" && a != "--capture" &&
            a.rfind("--export", 0) != 0 && a.rfind("--import", 0) != 0 && a != "--list-backups" &&
            a != "--restore-backup" && a != "--check-data" && a != "--simulate") {
            given.insert(a);
        }
    }
    if (modes > 1) {
        error =
            "choose one of --headless, --capture, --stats, --simulate, --check-data, --help and the save "
            "options";
        return std::nullopt;
    }
    if (const auto refused = RefusedOption(o.mode, given)) {
        error = *refused + " does not apply to " + ModeName(o.mode);
        return std::nullopt;
    }
    if (o.mode == AppOptions::Mode::Window && given.count("--frames")) o.windowFrames = o.frames;
    // Only the bot counts its plays; a player's run ends when the player quits.
    if (given.count("--plays") && !o.bot && o.mode != AppOptions::Mode::Simulate &&
        o.mode != AppOptions::Mode::Stats) {
        error = "--plays needs --bot: only the bot plays a number of plays";
        return std::nullopt;
    }
    // Measurements mean most under a real play's load.
    if (o.mode == AppOptions::Mode::Stats) {
        o.bot = true;
        if (given.count("--plays") && given.count("--frames")) {
            error = "--stats runs for --frames or for --plays, not both";
            return std::nullopt;
        }
        if (given.count("--plays")) o.statsPlays = o.plays;
    }
    // The tour needs someone playing to see anything past the title.
    if (o.shots == "tour" || o.shots == "seasoned" || o.shots == "desktop" || o.shots == "loop") o.bot = true;
    if (!o.shots.empty() && o.shots != "tour" && o.shots != "seasoned" && o.shots != "gallery" &&
        o.shots != "desktop" && o.shots != "rewards" && o.shots != "loop" && o.shots != "collection") {
        error = "--shots: unknown set " + o.shots +
                " (tour, seasoned, gallery, desktop, rewards, loop, collection)";
        return std::nullopt;
    }
    if (!o.recordPath.empty() && o.mode != AppOptions::Mode::Window && o.mode != AppOptions::Mode::Headless) {
        error = "--record works with a window or --headless run";
        return std::nullopt;
    }
    if (!o.replayPath.empty()) {
        const bool others = std::any_of(given.begin(), given.end(), [](const std::string& g) {
            return g != "--replay" && g != "--assets";
        });
        if (others || (o.mode != AppOptions::Mode::Window && o.mode != AppOptions::Mode::Headless)) {
            error = "--replay takes only --headless: the seed, the save and every input come from the replay";
            return std::nullopt;
        }
    }
    if (o.mode == AppOptions::Mode::Simulate && o.outDir.empty()) {
        error = "--simulate needs --out DIR";
        return std::nullopt;
    }
    if (o.mode == AppOptions::Mode::Capture && o.captureDir.empty()) {
        error = "--capture needs a directory";
        return std::nullopt;
    }
    return o;
}

platform::DeviceServices::SystemLanguage SystemLanguageOf(const AppOptions& options) {
    if (!options.lang.empty()) return platform::DeviceServices::LanguageFromLocale(options.lang);
    // The usual order of the locale variables: the first one set decides.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* locale = std::getenv(name);
        if (locale && *locale) return platform::DeviceServices::LanguageFromLocale(locale);
    }
    return platform::DeviceServices::SystemLanguage::English;
}

}  // namespace app

/*
 * Turns the command line into an AppOptions, or refuses it with a message in `error`, and picks
 * the system language from the options or the environment. ParseOptions looks each argument up in
 * the table kOptions and has Store write its value straight into the result. Whether an option
 * suits the chosen mode is tested only after the last argument, so options and mode may come in
 * either order. Rules that span several options follow, and some of them fill in further fields,
 * such as turning the bot on.
 */
#include "app/AppOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <initializer_list>
#include <set>

namespace app {

namespace {

// Accepts only text that is a number from end to end: from_chars stops at the first character that
// does not fit, so "12x" leaves ptr short of end, and an empty text or a number too big for long
// long sets ec. Leading blanks and a plus sign are refused too. `out` may already hold the number
// when the range test fails, so callers use it only after true.
bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= lo && out <= hi;
}

// Splits at the first 'x' and writes w and h only once both halves pass, so a refused size leaves
// them as they were. "540x960" gives 540 and 960; "540x960x2" fails because "960x2" is not a whole
// number. Width must lie in 90 to 4320, height in 160 to 7680.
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

// "fr", "pt_BR", "zh-Hant": letters first, as a locale names its language.
bool IsLanguageCode(const std::string& text) {
    // Plain comparisons keep the test to ASCII letters whatever C locale is set.
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // The length is tested first, which makes text[0] and text[1] valid to read.
    return text.size() >= 2 && text.size() <= 32 && letter(text[0]) && letter(text[1]) &&
           std::all_of(text.begin(), text.end(), [&](char c) {
               return letter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == '@';
           });
}

// The words that end the message "... does not apply to ...", so a mode is named by the option the
// user would type. Window has no option of its own and gets a phrase instead.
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
    // Reached only by a value that is none of the cases; the switch has no default.
    return "this mode";
}

using Mode = AppOptions::Mode;

// Packs modes into a mask with one bit per enumerator, so a set of modes is joined with | and
// tested with &. Enumerators with the values 1 and 3 would give binary 1010. The shift needs
// enumerator values below the number of bits in unsigned.
constexpr unsigned Modes(std::initializer_list<Mode> modes) {
    unsigned bits = 0;
    for (const Mode m : modes) bits |= 1u << static_cast<int>(m);
    return bits;
}
constexpr unsigned kSaveModes =
    Modes({Mode::ExportSave, Mode::ImportSave, Mode::ListBackups, Mode::RestoreBackup});

// One command-line option: what it is called, whether it takes a value (and what the user is told
// to give it), the mode it chooses or the modes that accept it, and where it goes. An option the
// chosen mode would ignore is refused, so nobody waits on a setting that does nothing.
struct Option {
    const char* name;
    const char* value = nullptr;  // what the value is, "needs a file"; nullptr: a switch
    // Options with this set are counted as a mode and never checked against `modes`, which is why
    // their rows leave that at 0.
    std::optional<Mode> chooses;  // a mode's own option: it picks the mode and applies to it alone
    unsigned modes = 0;           // the modes that accept the option
    // The pointers to members say which AppOptions field Store writes. Those left null are
    // skipped, and a row may combine one with `chooses`, as --simulate-full does.
    bool AppOptions::*flag = nullptr;
    std::string AppOptions::*text = nullptr;
    int AppOptions::*count = nullptr;  // a number from 1 to ten million
    // Anything else: stores the value or says what is wrong with it.
    bool (*store)(const std::string& value, AppOptions& o, std::string& error) = nullptr;
};

// Parsing into long long lets the whole unsigned 32-bit range, 0 to 4294967295, be checked before
// the cast, which then loses nothing.
bool StoreSeed(const std::string& v, AppOptions& o, std::string& error) {
    long long n = 0;
    if (!ParseInt(v, 0, 0xFFFFFFFFLL, n)) {
        error = "--seed: not a number in range: " + v;
        return false;
    }
    o.seed = static_cast<uint32_t>(n);
    return true;
}

// The limit works out at 5270400 minutes, counting 366 days to a year, which fits the int it is
// cast to. Zero is accepted.
bool StoreOfflineMinutes(const std::string& v, AppOptions& o, std::string& error) {
    long long n = 0;
    // Up to ten years back; beyond that no clock is plausible.
    if (!ParseInt(v, 0, 10LL * 366 * 24 * 60, n)) {
        error = "--offline-minutes: not a number of minutes in range: " + v;
        return false;
    }
    o.offlineMinutes = static_cast<int>(n);
    return true;
}

bool StoreSize(const std::string& v, AppOptions& o, std::string& error) {
    // ParseSize writes the fields of `o` itself, and only on success.
    if (ParseSize(v, o.width, o.height)) return true;
    error = "--size: expected WIDTHxHEIGHT, e.g. 540x960: " + v;
    return false;
}

bool StoreLang(const std::string& v, AppOptions& o, std::string& error) {
    // Any language may be asked for, as any may be the system's; those without their own texts show
    // English.
    if (!IsLanguageCode(v)) {
        error = "--lang: expected a language code such as en, ja, ko or fr: " + v;
        return false;
    }
    o.lang = v;
    return true;
}

// Stores a half-open range: "0:100" means players 0 to 99, and "5:5" is refused as empty. The
// missing colon is tested before the substr calls that rely on its position. How B compares with
// --players is left to ParseOptions, since that option may come later on the command line.
bool StorePlayerRange(const std::string& v, AppOptions& o, std::string& error) {
    const size_t colon = v.find(':');
    long long a = 0, b = 0;
    if (colon == std::string::npos || !ParseInt(v.substr(0, colon), 0, 10000000LL, a) ||
        !ParseInt(v.substr(colon + 1), 0, 10000000LL, b) || a >= b) {
        error = "--player-range: expected A:B with A < B, players A to B-1: " + v;
        return false;
    }
    o.playerRange = std::make_pair(static_cast<int>(a), static_cast<int>(b));
    return true;
}

// One-mode masks with short names, to keep the rows of the table below readable.
constexpr unsigned W = Modes({Mode::Window}), H = Modes({Mode::Headless}), C = Modes({Mode::Capture}),
                   S = Modes({Mode::Stats}), D = Modes({Mode::CheckData}), M = Modes({Mode::Simulate});

// The rows are filled by position, so they depend on the order of the fields in Option: name,
// value, chooses, modes, flag, text, count, store. An empty {} in third place means the option
// chooses no mode, and the mask after it then lists where it is accepted. A new option without a
// mode needs that mask, or it is refused everywhere.
const Option kOptions[] = {
    {"--headless", nullptr, Mode::Headless},
    {"--stats", nullptr, Mode::Stats},
    {"--help", nullptr, Mode::Help},
    {"-h", nullptr, Mode::Help},
    {"--list-backups", nullptr, Mode::ListBackups},
    {"--check-data", nullptr, Mode::CheckData},
    {"--simulate", nullptr, Mode::Simulate},
    {"--simulate-full", nullptr, Mode::Simulate, 0, &AppOptions::simulateFull},
    {"--export-save", "a file", Mode::ExportSave, 0, nullptr, &AppOptions::saveFile},
    {"--import-save", "a file", Mode::ImportSave, 0, nullptr, &AppOptions::saveFile},
    {"--restore-backup", "a backup name", Mode::RestoreBackup, 0, nullptr, &AppOptions::backupName},
    {"--capture", "a directory", Mode::Capture, 0, nullptr, &AppOptions::captureDir},
    {"--out", "a directory", {}, M, nullptr, &AppOptions::outDir},
    {"--sheets", "a directory", {}, M, nullptr, &AppOptions::sheets},
    {"--assets", "a directory", {}, W | H | C | S | D | M, nullptr, &AppOptions::assets},
    {"--lang", "a language code such as en, ja or ko", {}, W | H | C, nullptr, nullptr, nullptr, StoreLang},
    {"--consent-region", nullptr, {}, W | H | C, &AppOptions::consentRegion},
    {"--bot", nullptr, {}, W | H | C, &AppOptions::bot},
    {"--dev", nullptr, {}, W | H | C, &AppOptions::dev},
    {"--record", "a file", {}, W | H, nullptr, &AppOptions::recordPath},
    {"--replay", "a file", {}, W | H, nullptr, &AppOptions::replayPath},
    {"--check-frames", nullptr, {}, C, &AppOptions::checkFrames},
    {"--data-dir", "a directory", {}, W | H | kSaveModes, nullptr, &AppOptions::dataDir},
    {"--shots", "a set name", {}, C, nullptr, &AppOptions::shots},
    {"--plays", "a number", {}, W | H | M | S, nullptr, nullptr, &AppOptions::plays},
    {"--frames", "a number", {}, W | C | S, nullptr, nullptr, &AppOptions::frames},
    {"--every", "a number", {}, C, nullptr, nullptr, &AppOptions::every},
    {"--seed", "a number", {}, W | H | C | S | M, nullptr, nullptr, nullptr, StoreSeed},
    {"--players", "a number", {}, M, nullptr, nullptr, &AppOptions::players},
    {"--workers", "a number", {}, M, nullptr, nullptr, &AppOptions::workers},
    {"--days", "a number", {}, M, nullptr, nullptr, &AppOptions::days},
    {"--player-range", "A:B", {}, M, nullptr, nullptr, nullptr, StorePlayerRange},
    {"--offline-minutes",
     "a number of minutes",
     {},
     W | H | C,
     nullptr,
     nullptr,
     nullptr,
     StoreOfflineMinutes},
    {"--size", "WIDTHxHEIGHT", {}, C | S, nullptr, nullptr, nullptr, StoreSize},
};

// Matches the whole name exactly, so "--seed=5" is not found; a value has to be an argument of its
// own. The pointer leads into the static table and stays valid for the run.
const Option* FindOption(const std::string& name) {
    for (const Option& o : kOptions) {
        if (name == o.name) return &o;
    }
    return nullptr;
}

// Stores one option's value; false with `error` filled when the value is not one it takes.
bool Store(const Option& opt, const std::string& v, AppOptions& o, std::string& error) {
    // A switch arrives here with an empty `v`; its presence alone sets the flag.
    if (opt.flag) o.*opt.flag = true;
    if (opt.text) o.*opt.text = v;
    if (opt.count) {
        long long n = 0;
        // The lower bound keeps 0 from being typed. ParseOptions sets plays to 0 itself, for a
        // --simulate run given --days but no --plays.
        if (!ParseInt(v, 1, 10000000LL, n)) {
            error = std::string(opt.name) + ": not a number in range: " + v;
            return false;
        }
        o.*opt.count = static_cast<int>(n);
    }
    // An option without a store function is done by now and counts as success.
    return !opt.store || opt.store(v, o, error);
}

}  // namespace

// Written by hand, not built from kOptions, so a change to the table has to be repeated here.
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
           "                                               (FILE - is standard output)\n"
           "  starvane --import-save FILE [--data-dir D]   replace the save with FILE (the old one is backed "
           "up)\n"
           "  starvane --list-backups [--data-dir D]\n"
           "  starvane --restore-backup NAME [--data-dir D]\n"
           "  starvane --check-data                      check every data file and exit\n"
           "  starvane --replay FILE [--headless]          play a replay back and check its state hashes\n"
           "  starvane --simulate --players P --plays N --out DIR [--seed S] [--sheets DIR] [--workers W]\n"
           "           [--days D] [--player-range A:B]\n"
           "                                             balance run: plays.csv of P simulated players;\n"
           "                                             --days D: sessions until D days of each player's\n"
           "                                             clock have passed, --plays then caps the plays\n"
           "                                             (a player stops at whichever comes first);\n"
           "                                             --player-range A:B: only players A to B-1\n"
           "  starvane --simulate-full ...                 the same run through the full game, pictures "
           "and all\n"
           "                                             (slower; the same plays.csv)\n"
           "every mode that plays takes --assets DIR (or STARVANE_ASSET_DIR) for another data folder\n"
           "a window or headless run also takes:\n"
           "  --dev            developer tools: F1 debug panel, D/S capture keys, Q/W preview keys\n"
           "  --record FILE    write a replay of the run to FILE\n"
           "a window, headless or capture run also takes:\n"
           "  --lang CODE      the interface language instead of the system's: en, ja or ko; any other\n"
           "                   (fr, de, ...) shows English\n"
           "  --consent-region the plug-in asks for consent: the consent dialog opens at the first start\n";
}

// `args` must not include the program's name, since the first element is already looked up as an
// option. When an option without a mode is repeated, the last value stands.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    std::set<std::string> given;  // options other than the mode, to refuse those the mode ignores
    int modes = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const Option* opt = FindOption(a);
        if (!opt) {
            error = "unknown option: " + a;
            return std::nullopt;
        }
        std::string value;
        // The next argument is taken as it is, which lets --export-save receive "-". Advancing i
        // keeps the value from being looked up as an option in the next round.
        if (opt->value) {
            if (i + 1 >= args.size()) {
                error = a + " needs " + opt->value;
                return std::nullopt;
            }
            value = args[++i];
        }
        if (!Store(*opt, value, o, error)) return std::nullopt;
        // Counts mentions, not different modes, so --help together with -h is refused as well.
        if (opt->chooses) {
            o.mode = *opt->chooses;
            ++modes;
        } else {
            given.insert(a);
        }
    }
    if (modes > 1) {
        error =
            "choose one of --headless, --capture, --stats, --simulate, --check-data, --help and the save "
            "options";
        return std::nullopt;
    }
    // FindOption cannot return null here, because only names it found were inserted. The set is
    // sorted, so with several unsuitable options the first by name is reported, not the first
    // typed. For example, --stats --bot stops with "--bot does not apply to --stats".
    for (const std::string& g : given) {
        if (!(FindOption(g)->modes & Modes({o.mode}))) {
            error = g + " does not apply to " + ModeName(o.mode);
            return std::nullopt;
        }
    }
    // Copied only when --frames was typed, so a default in `frames` does not reach windowFrames.
    if (o.mode == AppOptions::Mode::Window && given.count("--frames")) o.windowFrames = o.frames;
    // Only the bot counts its plays; a player's run ends when the player quits.
    if (given.count("--plays") && !o.bot && o.mode != AppOptions::Mode::Simulate &&
        o.mode != AppOptions::Mode::Stats) {
        // In practice this concerns window and headless runs, as the table refuses --plays in the
        // other modes not exempted above. Stats has to be exempted by name because its bot is
        // switched on only further down.
        error = "--plays needs --bot: only the bot plays a number of plays";
        return std::nullopt;
    }
    // A time away written into the player's own save would be coins for nothing: only the developer
    // tools, or a save the command line names, may have one made up.
    if (o.mode == AppOptions::Mode::Window && o.offlineMinutes && !o.dev && o.dataDir.empty()) {
        error = "--offline-minutes in a window needs --dev or --data-dir: it would pay the player's own save";
        return std::nullopt;
    }
    // Measurements mean most under a real play's load.
    if (o.mode == AppOptions::Mode::Stats) {
        // The table refuses --bot with --stats, so the bot is turned on here.
        o.bot = true;
        if (given.count("--plays") && given.count("--frames")) {
            error = "--stats runs for --frames or for --plays, not both";
            return std::nullopt;
        }
        if (given.count("--plays")) o.statsPlays = o.plays;
    }
    // The tour needs someone playing to see anything past the title.
    if (o.shots == "tour" || o.shots == "seasoned" || o.shots == "desktop" || o.shots == "loop") o.bot = true;
    // A new set has to be added to this test, to the message and to the usage text, and to the
    // line above if it needs the bot.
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
    // --headless is absent from `given` because it chooses a mode, so it passes. "--replay f
    // --headless --assets d" is accepted, while "--replay f --seed 5" is refused.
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
    // Days without a number of plays run until the days are over.
    if (o.mode == AppOptions::Mode::Simulate && given.count("--days") && !given.count("--plays")) o.plays = 0;
    // The end of the range is exclusive, so it may equal the number of players: with --players
    // 100, 0:100 passes and 0:101 is refused with "players up to 100 asked for".
    if (o.playerRange && o.playerRange->second > o.players) {
        error = "--player-range: players up to " + std::to_string(o.playerRange->second - 1) +
                " asked for, but --players is " + std::to_string(o.players);
        return std::nullopt;
    }
    // The option cannot be typed without a value, so this catches an empty argument.
    if (o.mode == AppOptions::Mode::Capture && o.captureDir.empty()) {
        error = "--capture needs a directory";
        return std::nullopt;
    }
    return o;
}

// --lang outranks the environment, and English is the answer when neither names a language.
platform::DeviceServices::SystemLanguage SystemLanguageOf(const AppOptions& options) {
    if (!options.lang.empty()) return platform::DeviceServices::LanguageFromLocale(options.lang);
    // The usual order of the locale variables: the first one set decides.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable that is set but empty counts as unset: with LC_ALL empty, LC_MESSAGES missing
        // and LANG=fr_FR.UTF-8, LANG decides. getenv returns null for a missing one, so the
        // pointer is tested before its first character.
        const char* locale = std::getenv(name);
        if (locale && *locale) return platform::DeviceServices::LanguageFromLocale(locale);
    }
    return platform::DeviceServices::SystemLanguage::English;
}

}  // namespace app

/*
 * Checks how a command line becomes run options and how the interface language is picked, without
 * starting the game. The parser hands back an optional and writes the reason for a refusal into a
 * string the caller owns, so the tests look at the one or the other and print the string when a
 * parse fails unexpectedly. One test runs a table of argument lists, one reads the numbers parsed
 * for simulated runs, and the last changes the process's own locale variables and must put them
 * back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace {

using Mode = app::AppOptions::Mode;

// Each mode takes only the options it uses; anything else is refused with a line naming it, so
// nobody waits on a setting that does nothing.
TEST(AppOptions, EachModeTakesOnlyItsOwnOptions) {
    // A row is either accepted, with a mode and an unused empty error, or refused, with no mode
    // and a piece of the message. A refused row needs real text there: an empty string is found in
    // any message and would check nothing.
    struct Case {
        std::vector<std::string> args;
        std::optional<Mode> mode;  // nothing: refused
        std::string error;         // part of the refusal
    };
    // Rows come in near pairs that differ by one argument, to pin down where a rule starts. With 8
    // players, the range 2:8 passes and 2:9 is refused, so the end may equal the player count; 5:5
    // is refused as well, so the start must lie below the end.
    const Case cases[] = {
        {{}, Mode::Window, ""},
        {{"--bot", "--data-dir", "/tmp/x"}, Mode::Window, ""},
        {{"--offline-minutes", "90"},
         std::nullopt,
         "--offline-minutes in a window needs --dev or --data-dir"},
        {{"--bot", "--plays", "3", "--offline-minutes", "90"}, std::nullopt, "needs --dev or --data-dir"},
        {{"--dev", "--offline-minutes", "90"}, Mode::Window, ""},
        {{"--bot", "--data-dir", "/tmp/x", "--offline-minutes", "90"}, Mode::Window, ""},
        {{"--headless", "--bot", "--offline-minutes", "90"}, Mode::Headless, ""},
        {{"--plays", "3"}, std::nullopt, "--plays needs --bot"},
        {{"--headless", "--plays", "3"}, std::nullopt, "--plays needs --bot"},
        {{"--headless", "--offline-minutes", "-5"}, std::nullopt, "not a number of minutes"},
        {{"--capture", "d", "--frames", "3", "--offline-minutes", "5"}, Mode::Capture, ""},
        {{"--stats", "--offline-minutes", "5"}, std::nullopt, "--offline-minutes does not apply to --stats"},
        {{"--frames", "10"}, Mode::Window, ""},
        {{"--every", "2"}, std::nullopt, "--every does not apply to a window run"},
        {{"--headless", "--bot", "--plays", "3", "--seed", "4"}, Mode::Headless, ""},
        {{"--headless", "--size", "540x960"}, std::nullopt, "--size does not apply to --headless"},
        {{"--stats", "--bot"}, std::nullopt, "--bot does not apply to --stats"},
        {{"--stats", "--plays", "3", "--size", "1080x1920"}, Mode::Stats, ""},
        {{"--stats", "--plays", "3", "--frames", "900"}, std::nullopt, "--frames or for --plays, not both"},
        {{"--capture", "d", "--shots", "desktop"}, Mode::Capture, ""},
        {{"--capture", "d", "--plays", "2"}, std::nullopt, "--plays does not apply to --capture"},
        {{"--export-save", "f.json"}, Mode::ExportSave, ""},
        {{"--import-save", "f.json", "--data-dir", "d"}, Mode::ImportSave, ""},
        {{"--import-save", "f.json", "--bot"}, std::nullopt, "--bot does not apply to --import-save"},
        {{"--restore-backup", "daily-2026-12-23.sqlite"}, Mode::RestoreBackup, ""},
        {{"--list-backups", "--seed", "1"}, std::nullopt, "--seed does not apply to --list-backups"},
        {{"--headless", "--stats"}, std::nullopt, "choose one of"},
        {{"--export-save"}, std::nullopt, "--export-save needs a file"},
        {{"--help", "--bot"}, std::nullopt, "--bot does not apply to --help"},
        {{"--dev", "--record", "r.replay"}, Mode::Window, ""},
        {{"--headless", "--bot", "--plays", "3", "--record", "r.replay"}, Mode::Headless, ""},
        {{"--replay", "r.replay", "--headless", "--assets", "a"}, Mode::Headless, ""},
        {{"--replay", "r.replay", "--headless", "--seed", "2"}, std::nullopt, "come from the replay"},
        {{"--replay", "r.replay", "--dev"}, std::nullopt, "come from the replay"},
        {{"--capture", "d", "--frames", "3", "--record", "r"}, std::nullopt, "--record does not apply"},
        {{"--capture", "d", "--frames", "3", "--dev"}, Mode::Capture, ""},
        {{"--lang", "ko", "--consent-region"}, Mode::Window, ""},
        {{"--headless", "--bot", "--lang", "ja", "--consent-region"}, Mode::Headless, ""},
        {{"--capture", "d", "--shots", "collection", "--lang", "en"}, Mode::Capture, ""},
        {{"--headless", "--lang", "fr"}, Mode::Headless, ""},
        {{"--lang", "pt_BR"}, Mode::Window, ""},
        {{"--lang", "1"}, std::nullopt, "expected a language code"},
        {{"--lang", "--bot"}, std::nullopt, "expected a language code"},
        {{"--lang"}, std::nullopt, "--lang needs"},
        {{"--stats", "--lang", "ja"}, std::nullopt, "--lang does not apply to --stats"},
        {{"--simulate", "--out", "o", "--players", "8", "--days", "7", "--player-range", "2:8"},
         Mode::Simulate,
         ""},
        {{"--simulate", "--out", "o", "--players", "8", "--player-range", "2:9"},
         std::nullopt,
         "--players is 8"},
        {{"--simulate", "--out", "o", "--players", "8", "--player-range", "5:5"},
         std::nullopt,
         "expected A:B"},
        {{"--simulate", "--out", "o", "--player-range", "1"}, std::nullopt, "expected A:B"},
        {{"--simulate", "--out", "o", "--days", "0"}, std::nullopt, "--days: not a number in range"},
        {{"--headless", "--days", "3"}, std::nullopt, "--days does not apply to --headless"},
    };
    for (const auto& c : cases) {
        // Fresh for each row, so a message left by an earlier refusal cannot satisfy a later one.
        std::string error;
        const auto o = app::ParseOptions(c.args, error);
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        // This has to be an ASSERT: the mode is dereferenced below whenever the parse succeeded,
        // and that is valid only if the row expects one. The first mismatch therefore ends the
        // test, leaving later rows unchecked.
        ASSERT_EQ(o.has_value(), c.mode.has_value()) << line << error;
        if (o)
            EXPECT_EQ(o->mode, *c.mode) << line;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << line << "-> " << error;
    }
}

// The play count's default depends on the days: with neither option it is 1, with days alone it
// becomes 0, and a count given explicitly (40 here) stays beside the days.
TEST(AppOptions, DaysWithoutPlaysRunUntilTheDaysAreOver) {
    std::string error;
    const auto days = app::ParseOptions({"--simulate", "--out", "o", "--days", "3"}, error);
    ASSERT_TRUE(days) << error;
    EXPECT_EQ(days->days, 3);
    EXPECT_EQ(days->plays, 0) << "no cap";
    const auto both = app::ParseOptions({"--simulate", "--out", "o", "--days", "3", "--plays", "40"}, error);
    ASSERT_TRUE(both) << error;
    EXPECT_EQ(both->plays, 40);
    const auto plays = app::ParseOptions({"--simulate", "--out", "o"}, error);
    ASSERT_TRUE(plays) << error;
    EXPECT_EQ(plays->days, 0);
    EXPECT_EQ(plays->plays, 1);
}

// --lang wins over the environment's locale, which is read in its usual order.
TEST(AppOptions, TheInterfaceLanguageComesFromLangElseTheLocale) {
    using Lang = platform::DeviceServices::SystemLanguage;
    // An empty optional means the variable was not set at all, which is kept apart from one set to
    // an empty string.
    struct Saved {
        std::string name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // The value is copied into a string before the variable is cleared, since the pointer from
        // getenv may not outlive unsetenv.
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        unsetenv(name);
    }
    setenv("LANG", "ja_JP.UTF-8", 1);
    app::AppOptions o;
    EXPECT_EQ(app::SystemLanguageOf(o), Lang::Japanese);
    // LANG still says Japanese here, so French can only come from LC_MESSAGES.
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    EXPECT_EQ(app::SystemLanguageOf(o), Lang::French) << "LC_MESSAGES before LANG";
    o.lang = "ko";
    EXPECT_EQ(app::SystemLanguageOf(o), Lang::Korean);
    // A language without texts of its own is passed on as it is; the game shows it in English.
    o.lang = "fr";
    EXPECT_EQ(app::SystemLanguageOf(o), Lang::French);
    // The environment is shared by the whole process, so later tests would see what is left in it.
    // The checks above are EXPECTs, which carry on after a failure; an ASSERT would return early
    // and skip this loop.
    for (const Saved& s : saved) {
        if (s.value)
            setenv(s.name.c_str(), s.value->c_str(), 1);
        else
            unsetenv(s.name.c_str());
    }
}

}  // namespace

/*
 * Checks the developer log helpers: values wrapped in colour tags, numbered placeholders filled
 * in, and tags turned into terminal escape codes. Log lines and the log file keep the tags as
 * plain text, while the conversion is a console filter that can be installed and removed. The last
 * test runs file and filter together to show that the escape codes do not leak into the file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "devtools/DebugCreate.h"
#include "support/LogCapture.h"

namespace {

TEST(DebugCreate, ColoursWrapTheTextInATag) {
    testsupport::LogCapture log;
    DebugCreate::Red("hot");
    // The helpers take numbers as well as text, and 1.5 must come out without trailing zeros.
    DebugCreate::Orange(42);
    DebugCreate::Blue(1.5);
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0].text, "<color=red>hot</color>");
    EXPECT_EQ(log.lines()[1].text, "<color=orange>42</color>");
    EXPECT_EQ(log.lines()[2].text, "<color=blue>1.5</color>");
    for (const auto& l : log.lines()) EXPECT_EQ(l.level, platform::Log::Level::Info);
}

TEST(DebugCreate, LevelsAndCompositeFormatting) {
    testsupport::LogCapture log;
    DebugCreate::LogWarning("careful");
    DebugCreate::LogErrorFormat("{0} of {1} failed", 2, "three");
    EXPECT_TRUE(log.Contains(platform::Log::Level::Warning, "careful"));
    EXPECT_TRUE(log.Contains(platform::Log::Level::Error, "2 of three failed"));

    struct Case {
        const char* format;
        const char* out;
    };
    // The arguments are a and b. Doubled braces stand for a single literal brace, so {{0}} gives
    // {0} and not a value. A placeholder with no matching argument, no closing brace or no number
    // stays as written.
    for (const Case c : {Case{"{1}{0}", "ba"}, Case{"{{0}} is {0}", "{0} is a"},
                         Case{"{2} stays", "{2} stays"}, Case{"open {0", "open {0"}, Case{"{x}", "{x}"}}) {
        EXPECT_EQ(DebugCreate::Format(c.format, {"a", "b"}), c.out) << c.format;
    }
}

TEST(DebugCreate, ATerminalShowsTagsAsColours) {
    struct Case {
        const char* line;
        const char* terminal;
    };
    // The terminal reset code ends all colouring at once, so closing an inner tag takes a reset
    // followed by the outer colour again. A hex colour is split into pairs: ff8000 becomes 255,
    // 128 and 0.
    for (const Case c : {
             Case{"plain", "plain"},
             Case{"<color=red>hot</color> cold", "\x1b[31mhot\x1b[0m cold"},
             Case{"<color=orange>o</color>", "\x1b[38;5;208mo\x1b[0m"},
             // The inner colour ends back in the outer one.
             Case{"<color=green>a<color=cyan>b</color>c</color>",
                  "\x1b[32ma\x1b[36mb\x1b[0m\x1b[32mc\x1b[0m"},
             Case{"<color=#ff8000>x</color>", "\x1b[38;2;255;128;0mx\x1b[0m"},
             // What is not a colour tag is left as written.
             Case{"<color=chartreuse>x</color>", "<color=chartreuse>x</color>"},
             Case{"a </color> b", "a </color> b"},
             // A tag left open does not colour what comes after the line.
             Case{"<color=red>open", "\x1b[31mopen\x1b[0m"},
         }) {
        EXPECT_EQ(DebugCreate::ToTerminal(c.line), c.terminal) << c.line;
    }
}

TEST(DebugCreate, TheLogFileKeepsTheTagsAsWritten) {
    namespace fs = std::filesystem;
    const fs::path file =
        fs::temp_directory_path() / ("starvane-debugcreate-" + std::to_string(::getpid()) + ".log");
    fs::remove(file);
    ASSERT_TRUE(platform::Log::OpenFile(file.string()));
    // The filter is set for the whole process, so it is taken off again before any later test can
    // log through it.
    platform::Log::SetConsoleFilter(&DebugCreate::ToTerminal);
    DebugCreate::Magenta("tagged");
    platform::Log::SetConsoleFilter(nullptr);
    platform::Log::OpenFile("");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("<color=magenta>tagged</color>"), std::string::npos) << text.str();
    // No escape character in the file means that the line was written there before the filter
    // touched it.
    EXPECT_EQ(text.str().find('\x1b'), std::string::npos);
    fs::remove(file);
}

}  // namespace

/*
 * Checks that the console prints a repeated log line once while the capture still counts each
 * copy, by pointing std::cerr at a string for the duration of the calls.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "support/LogCapture.h"

namespace {

size_t Occurrences(const std::string& text, const std::string& needle) {
    size_t n = 0;
    // Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice
    // in "aaa".
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

// A broken sheet read every frame once wrote thousands of copies of one line into a single play.
TEST(Log, ARepeatedLineReachesTheConsoleOnceAndTheSinkEveryTime) {
    std::ostringstream console;
    std::streambuf* previous = std::cerr.rdbuf(console.rdbuf());
    testsupport::LogCapture log;
    for (int i = 0; i < 3; ++i) platform::Log::Error("log test: row 7 has no score");
    platform::Log::Error("log test: row 8 has no score");
    platform::Log::Warning("log test: row 7 has no score");
    // Must be put back before the test ends, since std::cerr would otherwise keep pointing at the
    // buffer of a destroyed local stream.
    std::cerr.rdbuf(previous);

    const std::string out = console.str();
    EXPECT_EQ(Occurrences(out, "[error] log test: row 7 has no score"), 1u) << out;
    EXPECT_EQ(Occurrences(out, "[error] log test: row 8 has no score"), 1u) << out;
    // The same text at another level is a different line, so it is printed as well.
    EXPECT_EQ(Occurrences(out, "[warning] log test: row 7 has no score"), 1u) << out;
    // Three copies of row 7 plus one of row 8; the warning is not counted here.
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 4u);
}

}  // namespace

/*
 * Pins the saved form of a flag list to exact text and bytes: base64 over a type byte of 2, a
 * four-byte count with its lowest byte first, then the flags packed eight to a byte from bit 0 up.
 * The read cases go through a memory store made anew for each value, and the malformed ones check
 * the log as well as the result. Base64 gets its own test at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store/MemoryPrefStore.h"
#include "save/Base64.h"
#include "save/FlagPrefs.h"
#include "support/LogCapture.h"

namespace {

using platform::Log;
using Flags = std::vector<bool>;

struct Example {
    Flags flags;
    std::string text;
};

TEST(FlagPrefs, WritesTheSavedFormAndReadsItBack) {
    // "AgMAAAAF" is the bytes 2, 3, 0, 0, 0, 5: three entries, with entries 0 and 2 set as bits 0
    // and 2. In the last row entry 9 lands in bit 1 of the second data byte, so the data is 7 and
    // 2.
    const std::vector<Example> examples = {
        {{}, "AgAAAAA="},
        {{1, 0, 1}, "AgMAAAAF"},
        {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "AgoAAAABAA=="},
        {{1, 1, 1, 0, 0, 0, 0, 0, 0, 1}, "AgoAAAAHAg=="},
    };
    for (const auto& e : examples) {
        platform::MemoryPrefStore prefs;
        EXPECT_TRUE(FlagPrefs::SetFlagArray(prefs, "skinFlg", e.flags));
        EXPECT_EQ(prefs.GetString("skinFlg"), e.text);
        // The default asked for is seven true entries, which no example holds, so a read that fell
        // back to it would fail here.
        EXPECT_EQ(FlagPrefs::GetFlagArray(prefs, "skinFlg", true, 7), e.flags) << e.text;
    }
}

TEST(FlagPrefs, NineEntriesUseTwoBytesWithEntryEightInBitZero) {
    Flags flags(9, false);
    flags[8] = true;
    const auto bytes = Base64::Decode(FlagPrefs::Encode(flags));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (std::vector<uint8_t>{2, 9, 0, 0, 0, 0x00, 0x01}));
}

TEST(FlagPrefs, AbsentKeyGivesTheDefault) {
    platform::MemoryPrefStore prefs;
    EXPECT_EQ(FlagPrefs::GetFlagArray(prefs, "k", false, 10), Flags(10, false));
    EXPECT_EQ(FlagPrefs::GetFlagArray(prefs, "k", true, 0), Flags{});
    EXPECT_EQ(FlagPrefs::GetFlagArray(prefs, "k", true, -3), Flags{});
}

TEST(FlagPrefs, CountDecidesTheLength) {
    struct Case {
        std::vector<uint8_t> bytes;
        Flags expected;
    };
    const std::vector<Case> cases = {
        // count 12 with one data byte: the missing four are false
        {{2, 12, 0, 0, 0, 0xFF}, {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
        // count 3 with all eight bits set: the surplus is dropped
        {{2, 3, 0, 0, 0, 0xFF}, {1, 1, 1}},
        // count 0 with a data byte
        {{2, 0, 0, 0, 0, 0xFF}, {}},
    };
    for (const auto& c : cases) {
        platform::MemoryPrefStore prefs;
        prefs.SetString("k", Base64::Encode(c.bytes));
        EXPECT_EQ(FlagPrefs::GetFlagArray(prefs, "k", true, 5), c.expected);
    }
}

TEST(FlagPrefs, BadValuesReadAsEmptyWithAnErrorLine) {
    struct Case {
        std::string text;
        std::string error;
    };
    // The first value ends after four bytes, short of the five that type and count take. A first
    // byte of 1 marks another type, which has a message of its own.
    const std::vector<Case> cases = {
        {Base64::Encode({2, 1, 0, 0}), "Corrupt preference file for actionFlg"},
        {"", "Corrupt preference file for actionFlg"},
        {Base64::Encode({1, 3, 0, 0, 0, 5}), "actionFlg is not a boolean array"},
        {Base64::Encode({2, 0xFF, 0xFF, 0xFF, 0xFF, 5}),
         "Corrupt preference file for actionFlg"},  // count -1
        {Base64::Encode({2, 0xFF, 0xFF, 0xFF, 0x7F, 5}),
         "Corrupt preference file for actionFlg"},  // a count no sheet could need, over one byte
        {"AgMAAAAF!", "Corrupt preference file for actionFlg"},
        {"AgMA*AAF", "Corrupt preference file for actionFlg"},
        {"Ag=AAAAF", "Corrupt preference file for actionFlg"},
        {"AgMAAAA", "Corrupt preference file for actionFlg"},
        // "AgEAAAA=" with a bit set under the fill: not canonical, so not ours
        {"AgEAAAB=", "Corrupt preference file for actionFlg"},
    };
    for (const auto& c : cases) {
        platform::MemoryPrefStore prefs;
        prefs.SetString("actionFlg", c.text);
        testsupport::LogCapture log;
        // The default is four true entries, so an empty result shows that an unreadable value is
        // not treated as an absent key.
        EXPECT_EQ(FlagPrefs::GetFlagArray(prefs, "actionFlg", true, 4), Flags{}) << c.text;
        EXPECT_TRUE(log.Contains(Log::Level::Error, c.error)) << c.text;
        EXPECT_EQ(log.Count(Log::Level::Error), 1u) << c.text;
    }
}

TEST(FlagPrefs, SingleFlagIsOneOrZero) {
    platform::MemoryPrefStore prefs;
    EXPECT_TRUE(FlagPrefs::SetFlag(prefs, "soundEnable", true));
    EXPECT_EQ(prefs.GetInt("soundEnable", -1), 1);
    FlagPrefs::SetFlag(prefs, "soundEnable", false);
    EXPECT_EQ(prefs.GetInt("soundEnable", -1), 0);
    FlagPrefs::SetFlagArray(prefs, "skinFlg", {true});
    EXPECT_EQ(prefs.SaveCount(), 0) << "the flag forms leave the commit to the caller";
}

TEST(Base64, RoundTripsEveryTailLength) {
    // Lengths 0 to 7 meet each remainder by three, so endings with no, one and two fill signs all
    // occur.
    for (size_t n = 0; n < 8; ++n) {
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(0xF0 + 17 * i));
        const auto decoded = Base64::Decode(Base64::Encode(bytes));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, bytes);
    }
    EXPECT_EQ(Base64::Encode({'f', 'o', 'o', 'b', 'a'}), "Zm9vYmE=");
}

}  // namespace

/*
 * Checks how large amounts are shortened to three significant digits and a suffix, and how a
 * suffix follows from its level, the power of 1,000. The decimal separator comes from a culture
 * that the calls share.
 */
#include <gtest/gtest.h>

#include <limits>

#include "economy/DoubleExtensions.h"
#include "platform/bridge/Culture.h"

namespace {

struct Sample {
    double d;
    const char* text;
};

TEST(DoubleExtensions, SamplesAndEdges) {
    // Up to 1,000,000 the fraction is cut off and the number written in full. Above that it is
    // rounded, and rounding can carry into the next suffix: 999,999,999 gives 1b, not 1000m.
    // Infinity reads like the largest double.
    const Sample samples[] = {
        {0, "0"},
        {-5, "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {0.7, "0"},
        {999.9, "999"},
        {65536.5, "65536"},
        {1000000, "1000000"},
        {1000001, "1m"},
        {1004999.99, "1m"},
        {1005000, "1.01m"},
        {1234567, "1.23m"},
        {12345678, "12.3m"},
        {123456789, "123m"},
        {999999999, "1b"},
        {1.5e12, "1.5t"},
        {2.5e15, "2.5A"},
        {4.56e19, "45.6B"},
        {1e90, "1Z"},
        {1e93, "1AA"},
        {4.56e100, "45.6AC"},
        {9.995e20, "1C"},
        {std::numeric_limits<double>::max(), "180CT"},
        {std::numeric_limits<double>::infinity(), "180CT"},
    };
    for (const Sample& s : samples) EXPECT_EQ(DoubleExtensions::ToReadableString(s.d), s.text) << s.d;
}

TEST(DoubleExtensions, DecimalSeparatorFollowsTheCulture) {
    DoubleExtensions::SetCulture(platform::Culture::German());
    EXPECT_EQ(DoubleExtensions::ToReadableString(1234567), "1,23m");
    EXPECT_EQ(DoubleExtensions::ToReadableString(4.56e19), "45,6B");
    EXPECT_EQ(DoubleExtensions::ToReadableString(123456789), "123m");
    // The culture outlasts the test, so it is put back for others that expect a point.
    DoubleExtensions::SetCulture(platform::Culture::Invariant());
    EXPECT_EQ(DoubleExtensions::ToReadableString(1234567), "1.23m");
}

TEST(DoubleExtensions, SuffixTable) {
    // Single letters fill levels 5 to 30, pairs start at 31, and levels outside the table give an
    // empty text.
    const std::pair<int, const char*> entries[] = {
        {0, ""},    {1, "k"},   {2, "m"},   {3, "b"},    {4, "t"},    {5, "A"},  {30, "Z"}, {31, "AA"},
        {56, "AZ"}, {57, "BA"}, {83, "CA"}, {102, "CT"}, {307, "KQ"}, {308, ""}, {-1, ""},
    };
    for (const auto& [level, suffix] : entries)
        EXPECT_EQ(DoubleExtensions::LevelToSuffix(level), suffix) << level;
}

}  // namespace

#pragma once

#include <string>

namespace platform {
struct Culture;
}

// The one text form of every coin amount, score and price on screen: up to a million in full,
// above that three significant digits and a magnitude suffix (1.23m, 45.6B, 180CT).
class DoubleExtensions {
public:
    static std::string ToReadableString(double d);
    // Entry `level` of the suffix table ("", "k", "m", "b", "t", "A".."Z", "AA"..."KQ");
    // empty outside 0 to 307.
    static std::string LevelToSuffix(int level);

    // The decimal separator follows this culture. A static class cannot reach the services, so
    // the composition root sets it once; until then it is the invariant culture's.
    static void SetCulture(const platform::Culture& culture);
    static char DecimalSeparator() { return decimalSeparator_; }

private:
    static inline char decimalSeparator_ = '.';
};

#include "economy/DoubleExtensions.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/bridge/Culture.h"

namespace {

constexpr size_t kSuffixCount = 308;

const std::array<std::string, kSuffixCount>& Suffixes() {
    static const std::array<std::string, kSuffixCount> table = [] {
        std::vector<std::string> list = {"", "k", "m", "b", "t"};
        // A leading blank in the alphabet yields the single letters first, then the pairs.
        const std::string_view alphabet = " ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        for (char x : alphabet) {
            for (char y : alphabet.substr(1)) {
                std::string pair;
                if (x != ' ') pair.push_back(x);
                pair.push_back(y);
                list.push_back(std::move(pair));
            }
        }
        std::array<std::string, kSuffixCount> kept;
        for (size_t i = 0; i < kSuffixCount; ++i) kept[i] = std::move(list[i]);
        return kept;
    }();
    return table;
}

// Decimal significant digits of a positive finite value and the exponent of the first one.
struct Digits {
    char digit[17];
    int count;
    int exponent;
};

// The first `precision` significant digits, correctly rounded: what the runtime's custom number
// formats start from (15 for a double, 7 for a float).
Digits Significant(double value, int precision) {
    char buffer[40];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision - 1)
            .ptr;
    Digits out{};
    const char* p = buffer;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.') out.digit[out.count++] = *p;
    }
    // p is at 'e', followed by the sign and at least two digits.
    const bool negative = p[1] == '-';
    std::from_chars(p + 2, end, out.exponent);
    if (negative) out.exponent = -out.exponent;
    return out;
}

// Cut to `keep` digits, rounding half away from zero on the digits alone; a carry (9.995 -> 10.0)
// moves the exponent.
Digits Cut(Digits d, int keep) {
    if (keep >= d.count) return d;
    if (keep <= 0) {
        // Everything is cut: only a first digit of 5 or more survives, as a 1 one place up.
        const bool up = keep == 0 && d.digit[0] >= '5';
        Digits r{};
        r.count = up ? 1 : 0;
        r.digit[0] = '1';
        r.exponent = d.exponent + 1;
        return r;
    }
    bool up = d.digit[keep] >= '5';
    d.count = keep;
    for (int i = keep - 1; up && i >= 0; --i) {
        if (d.digit[i] == '9') {
            d.digit[i] = '0';
        } else {
            ++d.digit[i];
            up = false;
        }
    }
    if (up) {
        for (int i = keep - 1; i > 0; --i) d.digit[i] = d.digit[i - 1];
        d.digit[0] = '1';
        ++d.exponent;
    }
    return d;
}

// A float of at least 1 with the format "###.##": at most two decimals, trailing zeros and a
// bare separator dropped.
void AppendShort(std::string& out, float m, char separator) {
    const Digits seven = Significant(static_cast<double>(m), 7);
    const Digits d = Cut(seven, seven.exponent + 3);
    const int integerDigits = d.exponent + 1;
    for (int i = 0; i < integerDigits; ++i) out.push_back(i < d.count ? d.digit[i] : '0');
    int last = d.count;  // one past the last decimal worth writing
    while (last > integerDigits && d.digit[last - 1] == '0') --last;
    if (last <= integerDigits) return;
    out.push_back(separator);
    out.append(d.digit + integerDigits, d.digit + last);
}

}  // namespace

void DoubleExtensions::SetCulture(const platform::Culture& culture) {
    decimalSeparator_ = culture.decimalSeparator;
}

std::string DoubleExtensions::LevelToSuffix(int level) {
    if (level < 0 || static_cast<size_t>(level) >= kSuffixCount) return {};
    return Suffixes()[static_cast<size_t>(level)];
}

std::string DoubleExtensions::ToReadableString(double d) {
    if (std::isnan(d) || d <= 0.0) return "0";
    if (d <= 1000000.0) return std::to_string(static_cast<int32_t>(d));
    // Nothing is larger than the largest double, so an infinity reads as it does.
    if (std::isinf(d)) d = std::numeric_limits<double>::max();

    // "0.00E000": three significant digits taken from the value's first fifteen.
    const Digits digits = Cut(Significant(d, 15), 3);
    // The mantissa of that text, d.dd, goes on as a float; the separator plays no part in its value.
    const char mantissa[] = {digits.digit[0], '.', digits.digit[1], digits.digit[2]};
    float m = 0.0f;
    std::from_chars(mantissa, mantissa + sizeof mantissa, m);
    const int e = digits.exponent;
    for (int i = 0; i < e % 3; ++i) m = m * 10.0f;

    std::string out;
    out.reserve(8);
    AppendShort(out, m, decimalSeparator_);
    out += Suffixes()[static_cast<size_t>(e / 3)];
    return out;
}

/*
 * Turns saved numbers and UTC times into text and back. Writing uses one fixed form whatever the
 * culture; reading tries that form first and falls back on the culture's separator or date pattern
 * only when it fails. Both parsers must consume the whole text, so trailing characters make the
 * result nullopt instead of a partial value. The time parser walks pattern and text side by side,
 * then checks ranges and the calendar before it builds a time point.
 */
#include "save/PrefText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/bridge/Culture.h"

namespace {

// from_chars ignores the C locale and stops at the first character it can't use, so the ptr != end
// test is what refuses "12abc". It also reads "inf" and "nan", which isfinite turns away.
std::optional<double> ParseDot(const std::string& text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars takes a leading minus but no plus.
    if (*begin == '+') ++begin;  // the general form of other runtimes may carry a sign
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Reads exactly `digits` digits, or 1 to 2 when digits is 0.
bool ReadInt(const std::string& text, size_t& pos, int digits, int& out) {
    const int maxDigits = digits == 0 ? 2 : digits;
    int count = 0;
    out = 0;
    // Stopping at maxDigits keeps out within four digits, so it can't overflow. In the 1 to 2
    // form, "123" gives 12 and leaves the 3 for the next pattern character to match.
    while (count < maxDigits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        out = out * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    return digits == 0 ? count >= 1 : count == digits;
}

}  // namespace

std::string PrefText::FormatNumber(double value) {
    std::string out;
    FormatNumber(value, out);
    return out;
}

void PrefText::FormatNumber(double value, std::string& out) {
    std::array<char, 64> buf{};
    const auto [ptr, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, 15);
    // A failed conversion leaves out empty, which ParseDot refuses.
    out.assign(buf.data(), ec == std::errc() ? ptr : buf.data());
    for (char& c : out) {
        if (c == 'e') c = 'E';
    }
}

std::optional<double> PrefText::ParseNumber(const std::string& text, const platform::Culture& culture) {
    if (auto v = ParseDot(text)) return v;
    if (culture.decimalSeparator == '.') return std::nullopt;
    std::string dotted = text;
    for (char& c : dotted) {
        if (c == '.') return std::nullopt;  // a dot is no part of a comma culture's number
        // With a comma culture "1,5" becomes "1.5" and parses as 1.5.
        if (c == culture.decimalSeparator) c = '.';
    }
    return ParseDot(dotted);
}

std::string PrefText::FormatTime(Seconds utc) {
    // floor, not truncation, keeps the time of day non-negative before 1970: one second before the
    // epoch is 23:59:59 of the previous day.
    const auto day = std::chrono::floor<std::chrono::days>(utc);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss hms{utc - day};
    std::array<char, 40> buf{};
    std::snprintf(buf.data(), buf.size(), "%04d/%02u/%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf.data();
}

std::optional<PrefText::Seconds> PrefText::ParseTimePattern(const std::string& text,
                                                            const std::string& pattern) {
    // The -1 marks a date part the pattern never supplied, which the checks below refuse; a
    // pattern without time parts gives midnight.
    int year = -1, month = -1, day = -1, hour = 0, minute = 0, second = 0;
    size_t pos = 0;
    for (size_t p = 0; p < pattern.size();) {
        auto token = [&](const char* t) {
            return pattern.compare(p, std::char_traits<char>::length(t), t) == 0;
        };
        bool ok = true;
        // Two-letter tokens are tested before their one-letter forms, otherwise "MM" would be
        // taken as "M" twice.
        if (token("yyyy"))
            ok = ReadInt(text, pos, 4, year), p += 4;
        else if (token("MM"))
            ok = ReadInt(text, pos, 2, month), p += 2;
        else if (token("dd"))
            ok = ReadInt(text, pos, 2, day), p += 2;
        else if (token("HH"))
            ok = ReadInt(text, pos, 2, hour), p += 2;
        else if (token("mm"))
            ok = ReadInt(text, pos, 2, minute), p += 2;
        else if (token("ss"))
            ok = ReadInt(text, pos, 2, second), p += 2;
        else if (token("M"))
            ok = ReadInt(text, pos, 0, month), p += 1;
        else if (token("d"))
            ok = ReadInt(text, pos, 0, day), p += 1;
        else if (token("H"))
            ok = ReadInt(text, pos, 0, hour), p += 1;
        else {
            ok = pos < text.size() && text[pos] == pattern[p];
            ++pos;
            ++p;
        }
        if (!ok) return std::nullopt;
    }
    if (pos != text.size() || year < 0) return std::nullopt;
    // Must precede the unsigned casts below, where a month of -1 would wrap.
    if (hour > 23 || minute > 59 || second > 59 || month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    const std::chrono::year_month_day ymd{std::chrono::year{year},
                                          std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    // Refuses days the month lacks, such as 2023/02/29.
    if (!ymd.ok()) return std::nullopt;
    return std::chrono::sys_days{ymd} + std::chrono::hours{hour} + std::chrono::minutes{minute} +
           std::chrono::seconds{second};
}

std::optional<PrefText::Seconds> PrefText::ParseTime(const std::string& text,
                                                     const platform::Culture& culture) {
    if (auto t = ParseTimePattern(text, kTimePattern)) return t;
    if (culture.dateTimePattern == kTimePattern) return std::nullopt;
    return ParseTimePattern(text, culture.dateTimePattern);
}

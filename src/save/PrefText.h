#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace platform {
struct Culture;
}

// Text forms of the saved numbers and times. They are always written the same way on every
// device (dot decimal, "yyyy/MM/dd HH:mm:ss"), so a change of the device culture cannot make
// saved coins or the end time unreadable. Reading accepts that form first and the text form of
// the current culture second, which is how older saves were written.
class PrefText {
public:
    // General form, at most 15 significant digits, exponent form from 1E+15 on ("1.5E+20").
    static std::string FormatNumber(double value);
    // The same into out, reusing its memory (a coin save on every coin of a play).
    static void FormatNumber(double value, std::string& out);
    // nullopt when neither form parses the whole text, or the value is not finite.
    static std::optional<double> ParseNumber(const std::string& text, const platform::Culture& culture);

    // Whole seconds: the default end time (year 2500) lies beyond what a nanosecond clock holds.
    using Seconds = std::chrono::sys_seconds;
    static std::string FormatTime(Seconds utc);
    static std::optional<Seconds> ParseTime(const std::string& text, const platform::Culture& culture);
    // Text in a date/time pattern made of yyyy MM dd HH mm ss (also M d H) and literal characters.
    static std::optional<Seconds> ParseTimePattern(const std::string& text, const std::string& pattern);

    static constexpr const char* kTimePattern = "yyyy/MM/dd HH:mm:ss";
};

#include "app/AppOptions.h"

#include <charconv>

namespace app {

namespace {

bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= lo && out <= hi;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    long long a = 0, b = 0;
    if (!ParseInt(text.substr(0, x), 90, 4320, a) || !ParseInt(text.substr(x + 1), 160, 7680, b)) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

const char* UsageText() {
    return "usage:\n"
           "  starvane [--bot] [--data-dir D]            play in a window (the bot plays one play and closes it)\n"
           "  starvane --headless [--bot] [--plays N] [--seed S] [--data-dir D]\n"
           "  starvane --capture DIR --frames N [--every K] [--bot] [--seed S] [--size WxH]\n"
           "  starvane --capture DIR --shots tour|seasoned|gallery [--seed S] [--size WxH]\n"
           "  starvane --stats [--frames N] [--seed S] [--size WxH]\n";
}

std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        long long n = 0;
        if (a == "--headless") {
            o.mode = AppOptions::Mode::Headless;
        } else if (a == "--stats") {
            o.mode = AppOptions::Mode::Stats;
        } else if (a == "--help" || a == "-h") {
            o.mode = AppOptions::Mode::Help;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--check-frames") {
            o.checkFrames = true;
        } else if (a == "--capture") {
            const auto* v = value("a directory");
            if (!v) return std::nullopt;
            o.mode = AppOptions::Mode::Capture;
            o.captureDir = *v;
        } else if (a == "--data-dir") {
            const auto* v = value("a directory");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--shots") {
            const auto* v = value("a set name");
            if (!v) return std::nullopt;
            o.shots = *v;
        } else if (a == "--plays" || a == "--frames" || a == "--every" || a == "--seed") {
            const auto* v = value("a number");
            if (!v) return std::nullopt;
            const long long hi = a == "--seed" ? 0xFFFFFFFFLL : 10000000LL;
            if (!ParseInt(*v, a == "--seed" ? 0 : 1, hi, n)) {
                error = a + ": not a number in range: " + *v;
                return std::nullopt;
            }
            if (a == "--plays") o.plays = static_cast<int>(n);
            if (a == "--frames") o.frames = static_cast<int>(n);
            if (a == "--every") o.every = static_cast<int>(n);
            if (a == "--seed") o.seed = static_cast<uint32_t>(n);
        } else if (a == "--size") {
            const auto* v = value("WIDTHxHEIGHT");
            if (!v) return std::nullopt;
            if (!ParseSize(*v, o.width, o.height)) {
                error = "--size: expected WIDTHxHEIGHT, e.g. 540x960: " + *v;
                return std::nullopt;
            }
        } else {
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    // Measurements mean most under a real play's load.
    if (o.mode == AppOptions::Mode::Stats) o.bot = true;
    // The tour needs someone playing to see anything past the title.
    if (o.shots == "tour" || o.shots == "seasoned") o.bot = true;
    if (!o.shots.empty() && o.shots != "tour" && o.shots != "seasoned" && o.shots != "gallery") {
        error = "--shots: unknown set " + o.shots + " (tour, seasoned, gallery)";
        return std::nullopt;
    }
    if (o.mode == AppOptions::Mode::Capture && o.captureDir.empty()) {
        error = "--capture needs a directory";
        return std::nullopt;
    }
    return o;
}

}  // namespace app

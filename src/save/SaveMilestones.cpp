/*
 * Decides from plain numbers whether a change deserves an analytics event and builds the event's
 * text. Nothing is stored or sent here: the caller raises what comes back, and nullopt means that
 * this step stays silent.
 */
#include "save/SaveMilestones.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// An integral double as decimal text; exact for every value below 2^63 and still a faithful
// integer above it.
std::string IntegerText(double v) {
    if (std::fabs(v) < 9.2e18) return std::to_string(static_cast<int64_t>(v));
    // The largest double has 309 digits before the point, so the buffer holds any finite value.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

}  // namespace

std::optional<std::string> SaveMilestones::Level(int L) {
    // So 51 is silent, 52 and 105 report, and nothing above 200 does.
    const bool report = L <= 50 || (L <= 100 && L % 2 == 0) || (L > 100 && L <= 200 && L % 5 == 0);
    if (!report) return std::nullopt;
    return "LEVEL:" + std::to_string(L);
}

std::optional<std::string> SaveMilestones::HighScore(double oldHighScore, double score) {
    if (!(score > oldHighScore)) return std::nullopt;
    const double n = 200.0 * std::floor(score / 200.0);
    // m is the first multiple of 200 above the old score, n the last one reached by the new. From
    // 350 to 950, m is 400 and n is 800, giving "Score_800"; from 410 to 590, m is 600 and n is
    // 400, so nothing is sent.
    const double m = std::fmax(200.0, 200.0 * (std::floor(oldHighScore / 200.0) + 1.0));
    if (!(m <= n)) return std::nullopt;
    return "Score_" + IntegerText(n);
}

std::optional<std::string> SaveMilestones::Status(const std::string& format, int L) {
    if (!(L <= 30 || L % 10 == 0)) return std::nullopt;
    std::string out = format;
    const auto at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, std::to_string(L));
    return out;
}

std::optional<std::string> SaveMilestones::AllItems(int strength, int speed, int stamina, int offline) {
    if (strength % 10 != 0 || speed % 10 != 0 || stamina % 10 != 0 || offline % 10 != 0) return std::nullopt;
    // Summed in 64 bits, since four large levels could overflow an int.
    const int64_t sum = int64_t{strength} + speed + stamina + offline;
    if (sum > 1000) return std::nullopt;
    return "All_Item_Lv" + std::to_string(sum);
}

std::vector<std::string> SaveMilestones::PlayCount(int oldCount) {
    std::vector<std::string> events;
    if (oldCount == 0) events.push_back("FirstGamePlay");
    // Present in every result: SavePrefs::addPlayCount raises its counter when it meets this text,
    // so the two must be changed together.
    events.push_back("ALL_PLAY_COUNT_RESULT");
    const int64_t c = int64_t{oldCount} + 1;
    const bool report = (c <= 300 && c % 5 == 0) || (c > 300 && c <= 500 && c % 10 == 0) ||
                        (c > 500 && c <= 1500 && c % 50 == 0);
    if (report) events.push_back("PLAY_COUNT:" + std::to_string(c));
    return events;
}

#pragma once

#include <optional>
#include <string>
#include <vector>

// The analytics events that level, score, status and play-count milestones send. Kept apart from
// SavePrefs so the thinning rules (every level early on, every fifth later, ...) read as one table.
class SaveMilestones {
public:
    // "LEVEL:L" for the new level L, or nothing.
    static std::optional<std::string> Level(int newLevel);
    // "Score_N" for the highest multiple of 200 that a new high score passes, or nothing. 64-bit
    // (and beyond that, double) arithmetic, so scores past the int range still report correctly.
    static std::optional<std::string> HighScore(double oldHighScore, double score);
    // The status event ("Speed_LV12") for a status format such as "Speed_LV{0}" and its new level.
    static std::optional<std::string> Status(const std::string& format, int newLevel);
    // "All_Item_LvS" when all four levels are multiples of ten with a sum of at most 1000.
    static std::optional<std::string> AllItems(int strength, int speed, int stamina, int offline);
    // Events of counting a finished play, given the count before it.
    static std::vector<std::string> PlayCount(int oldCount);
};

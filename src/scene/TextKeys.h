#pragma once

#include <string>
#include <vector>

// Keys of the localization table (assets/scene/localization.json) for the texts that code draws or
// writes; the scene's own text elements are keyed by their paths instead. Every key here must be in
// the table: the start says so for any that is not.
namespace scene::textkey {

// Written into the scene's texts.
inline constexpr const char* kLevelPageText = "Values/SkinUI/LevelPageText";
inline constexpr const char* kLuckyBoxPageText = "Values/SkinUI/LuckyBoxPageText";
inline constexpr const char* kChestRoomPageText = "Values/SkinUI/ChestRoomPageText";
inline constexpr const char* kUpgradeLevel = "Values/StatusButton/Lv";  // "Lv" before the number
inline constexpr const char* kItemLevel = "Values/Item/Level";          // "LEVEL" before the number
inline constexpr const char* kPolicyAddress = "Values/GDPRUI/PolicyAddress";

// The desktop's own layer: the game's name, the pause menu, its controls help, the advertisement.
inline constexpr const char* kTitleName = "Desktop/Title/Name";
inline constexpr const char* kPaused = "Desktop/Pause/Title";
inline constexpr const char* kOn = "Desktop/Pause/On";
inline constexpr const char* kOff = "Desktop/Pause/Off";
// In the order of PauseMenu::Item.
inline constexpr const char* kPauseItems[] = {"Desktop/Pause/Resume",   "Desktop/Pause/Sound",
                                              "Desktop/Pause/Volume",   "Desktop/Pause/Fullscreen",
                                              "Desktop/Pause/Controls", "Desktop/Pause/Quit"};
inline constexpr const char* kControlsTitle = "Desktop/Controls/Title";
inline constexpr const char* kControlsBack = "Desktop/Controls/Back";

// One section of the controls help: its heading is its key, and each row has the keys to press at
// "<section>/<row>/Keys" and what they do at "<section>/<row>/Does".
struct HelpSection {
    const char* key;
    std::vector<const char*> rows;
};
inline const std::vector<HelpSection>& HelpSections() {
    static const std::vector<HelpSection> sections = {
        {"Desktop/Controls/Keyboard", {"Finger", "Charge", "Steer", "Action", "Pause", "Fullscreen", "Quit"}},
        {"Desktop/Controls/Gamepad", {"Finger", "Charge", "Steer", "Action", "Pause"}},
        {"Desktop/Controls/Mouse", {"Finger"}},
    };
    return sections;
}
inline std::string HelpKeys(const HelpSection& s, const char* row) {
    return std::string(s.key) + "/" + row + "/Keys";
}
inline std::string HelpDoes(const HelpSection& s, const char* row) {
    return std::string(s.key) + "/" + row + "/Does";
}

inline constexpr const char* kAdVideo = "Desktop/Ad/RewardedVideo";
inline constexpr const char* kAdInterstitial = "Desktop/Ad/Advertisement";
inline constexpr const char* kAdRewardIn = "Desktop/Ad/RewardIn";  // "{0}": the seconds left
inline constexpr const char* kAdEndsIn = "Desktop/Ad/EndsIn";
inline constexpr const char* kAdBackIn = "Desktop/Ad/BackIn";
inline constexpr const char* kAdForfeit = "Desktop/Ad/Forfeit";

// Every key above.
inline std::vector<std::string> All() {
    std::vector<std::string> keys = {kLevelPageText, kLuckyBoxPageText, kChestRoomPageText,
                                     kUpgradeLevel,  kItemLevel,        kPolicyAddress,
                                     kTitleName,     kPaused,           kOn,
                                     kOff,           kControlsTitle,    kControlsBack,
                                     kAdVideo,       kAdInterstitial,   kAdRewardIn,
                                     kAdEndsIn,      kAdBackIn,         kAdForfeit};
    for (const char* k : kPauseItems) keys.emplace_back(k);
    for (const HelpSection& s : HelpSections()) {
        keys.emplace_back(s.key);
        for (const char* row : s.rows) {
            keys.push_back(HelpKeys(s, row));
            keys.push_back(HelpDoes(s, row));
        }
    }
    return keys;
}

}  // namespace scene::textkey

#pragma once

// The names the save keeps its values under in the preference store. Saves on players' machines and
// exported files use them, so a name never changes.
namespace prefkey {

inline constexpr char kLevel[] = "level";
inline constexpr char kCoin[] = "coin";
inline constexpr char kHighScore[] = "highScore";
inline constexpr char kStrengthLevel[] = "strengthLevel";
inline constexpr char kSpeedLevel[] = "speedLevel";
inline constexpr char kStaminaLevel[] = "staminaLevel";
inline constexpr char kOfflineLevel[] = "offlineLevel";
inline constexpr char kSetSkin[] = "setSkin";
inline constexpr char kSetAction[] = "setAction";
inline constexpr char kEndTime[] = "endTime";
inline constexpr char kPlayCount[] = "playCount";
inline constexpr char kHapticEnable[] = "hapticEnable";
inline constexpr char kSoundEnable[] = "soundEnable";
inline constexpr char kSkinFlg[] = "skinFlg";
inline constexpr char kActionFlg[] = "actionFlg";
inline constexpr char kLuckyCurrentPercent[] = "luckyCurrentPercent";
inline constexpr char kLuckyBeforePercent[] = "luckyBeforePercent";
inline constexpr char kLuckyBoxCount[] = "luckyBoxCount";
inline constexpr char kKeyCount[] = "keyCount";
inline constexpr char kKeySpawnCount[] = "keySpawnCount";
inline constexpr char kIsShowGDPR[] = "isShowGDPR";
inline constexpr char kGDPRStatus[] = "GDPRStatus";
inline constexpr char kMasterVolume[] = "masterVolume";
// Prizes shown to the player but not yet in their hands: the coins of a lucky box or a chest that
// has opened, and a chest-room visit under way (its keys, the prizes still in the chests, the chests
// opened and its best reward). The next start pays or reopens them.
inline constexpr char kOwedCoin[] = "owedCoin";
inline constexpr char kChestRoomKeys[] = "chestRoomKeys";
inline constexpr char kChestRoomPrizes[] = "chestRoomPrizes";
inline constexpr char kChestRoomOpened[] = "chestRoomOpened";
inline constexpr char kChestRoomBestType[] = "chestRoomBestType";
inline constexpr char kChestRoomBestId[] = "chestRoomBestId";

// A damaged stored text is kept under its key, this mark and the UTC time of the load that found
// it: "skinFlg.damaged-20261223T204500Z".
inline constexpr char kDamagedMark[] = ".damaged-";

}  // namespace prefkey

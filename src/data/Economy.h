#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class DataAssetLoader;
}

// The numbers that turn play into coins and coins into upgrades. The shipped sheet holds the
// values the game was balanced with; a balance run stands a changed copy in for it.
class Economy {
public:
    // An upgrade at status level L costs basePrice + upPrice * (L - 1) ^ priceExponent, plus the
    // bonusPrice sheet's row L.
    double basePrice = 200;
    double upPrice = 110;
    float priceExponent = 2.5f;
    // A result pays score * resultCoinPerScore, raised by levelEarningsRate per player level above 1.
    float resultCoinPerScore = 0.6f;
    float levelEarningsRate = 0.05f;
    // A video multiplies a result or the offline earnings by this.
    float videoRate = 3;
    // A gold meteorite drops dropCoinBase * (1 + dropCoinRate * (set - 1)) * level ^ dropLevelExponent
    // times its size bonus.
    float dropCoinBase = 300;
    float dropCoinRate = 0.3f;
    float dropLevelExponent = 1.9f;
    // Coins a minute away: offlineBase + offlineLevelFactor * (offline level) ^ offlineRate, for at
    // most offlineMaxMinutes.
    float offlineBase = 10;
    float offlineRate = 0.1f;
    float offlineLevelFactor = 1.5f;
    int32_t offlineMaxMinutes = 270;

    // Calls visit(name, field, lowest, highest) for every number, in the sheet's order; the
    // loader refuses a value outside its range, a run's settings list them all.
    template <typename Self, typename Visit>
    static void EachNumber(Self& e, Visit&& visit) {
        // Past these a price, a coin sum or a power of a level only overflows; no balance wants them.
        constexpr double kCoins = 1e15;
        constexpr float kRate = 1e6f, kExponent = 10.0f, kFloatCoins = 1e15f;
        // Ten years away, as the command line's made-up time away allows.
        constexpr int kAwayMinutes = 10 * 366 * 24 * 60;
        visit("basePrice", e.basePrice, 0.0, kCoins);
        visit("upPrice", e.upPrice, 0.0, kCoins);
        visit("priceExponent", e.priceExponent, 0.0f, kExponent);
        visit("resultCoinPerScore", e.resultCoinPerScore, 0.0f, kRate);
        visit("levelEarningsRate", e.levelEarningsRate, 0.0f, kRate);
        // Below 1 the video would take coins off what the player already earned.
        visit("videoRate", e.videoRate, 1.0f, kRate);
        visit("dropCoinBase", e.dropCoinBase, 0.0f, kFloatCoins);
        visit("dropCoinRate", e.dropCoinRate, 0.0f, kRate);
        visit("dropLevelExponent", e.dropLevelExponent, 0.0f, kExponent);
        visit("offlineBase", e.offlineBase, 0.0f, kFloatCoins);
        visit("offlineRate", e.offlineRate, 0.0f, kExponent);
        visit("offlineLevelFactor", e.offlineLevelFactor, 0.0f, kFloatCoins);
        visit("offlineMaxMinutes", e.offlineMaxMinutes, 0, kAwayMinutes);
    }

    static std::shared_ptr<const Economy> Load(platform::DataAssetLoader& loader,
                                               const std::string& path = "Sheets/economy");
};

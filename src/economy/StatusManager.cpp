/*
 * Turns saved levels into prices, statuses, bonuses, target values and coin rewards, and carries
 * out upgrades and coin payments through the save store. The formulas copy the saved levels afresh
 * and cache nothing, so a level taken shows in the next call. Without a save store they work from
 * the defaults, while the methods that buy, grant or pay do nothing. The play's score is held here
 * instead: its two setters announce it by an event, and levelUpCheck measures it against the
 * threshold of the current level.
 */
#include "economy/StatusManager.h"

#include <cmath>
#include <limits>
#include <string>

#include "data/bonusPrice.h"
#include "data/levelUpScore.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "save/SavePrefs.h"

namespace {

// t is held to 0..1, so a gauge point or scale outside its range yields the nearer end rather than
// a value beyond it.
float Lerp(float a, float b, float t) {
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    return a + (b - a) * t;
}

// n - 1 as a float; in 64 bits so no int can overflow on the way.
float LessOne(int n) {
    return static_cast<float>(static_cast<int64_t>(n) - 1);
}

float Pow(float x, float y) {
    return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y)));
}

// A double beyond the float range becomes an infinity, as the game's runtime narrows it, rather
// than undefined behaviour.
float NarrowToFloat(double d) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (d > kMax) return std::numeric_limits<float>::infinity();
    if (d < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// The defaults are what the formulas see without a save store: level 1 throughout and no plays, so
// the first-play halving of meteorite scores applies then too.
struct Levels {
    int level = 1;
    int strength = 1;
    int speed = 1;
    int stamina = 1;
    int offline = 1;
    int playCount = 0;
};

// A scene without a save store reads as a fresh install.
Levels SavedLevels() {
    Levels l;
    if (const SavePrefs* save = SavePrefs::instance) {
        l.level = save->level;
        l.strength = save->strengthLevel;
        l.speed = save->speedLevel;
        l.stamina = save->staminaLevel;
        l.offline = save->offlineLevel;
        l.playCount = save->playCount;
    }
    return l;
}

}  // namespace

void StatusManager::Awake() {
    instance = this;
}

void StatusManager::OnDestroy() {
    // A manager that has already been replaced in the slot must not clear its successor's entry
    // when it is destroyed late.
    if (instance == this) instance = nullptr;
}

bool StatusManager::BuyUpgrade(Status status) {
    SavePrefs* save = SavePrefs::instance;
    if (!save) return false;
    // Priced from the level held before the rise, so this has to come ahead of StatusLevelUp.
    const double price = PriceCalculation(save->getStatusLevel(status));
    if (save->coin < price) return false;
    save->ChangeCoin(-price);
    save->StatusLevelUp(status);
    // Raised last, so listeners that read the save find the payment and the new level already
    // applied.
    UpgradeTaken.Raise(status, price, false);
    return true;
}

void StatusManager::GrantUpgrade(Status status) {
    SavePrefs* save = SavePrefs::instance;
    if (!save) return;
    save->StatusLevelUp(status);
    UpgradeTaken.Raise(status, 0.0, true);
}

double StatusManager::PriceCalculation(int level) const {
    // At level 1 the power's base is 0, so with a positive exponent the price is basePrice plus
    // that level's bonus.
    const float g = Pow(LessOne(level), economy.priceExponent);
    double price = economy.basePrice + economy.upPrice * static_cast<double>(g);
    // The level itself is the row index, so level 1 reads the second row, whereas GetLevelUpScore
    // reads row level - 1. From level 100 on there is no bonus.
    if (level <= 99 && level >= 0 && bonusPrice) {
        const auto& rows = bonusPrice->rows();
        // A short sheet is a data fault; the price then simply goes without its bonus.
        if (static_cast<size_t>(level) < rows.size()) price += static_cast<double>(rows[level].bonusPrice);
    }
    return price;
}

float StatusManager::GetStatus(Status status) const {
    const Levels l = SavedLevels();
    switch (status) {
        case Status::strength:
            // A fixed fourth root: level 16 doubles startStrength before the level bonus. The size
            // case takes its root from strengthRate instead; at the default 4 both agree, and
            // changing that rate moves size alone.
            return Pow(static_cast<float>(l.strength), 0.25f) * startStrength *
                   (1.0f + GetLevelStatusPersent(LevelStatus::strength));
        case Status::speed:
            // Half of the start value is constant and half grows with the root. With the defaults,
            // level 1 gives 50 + 50 = 100 and level 16 gives 50 + 2 * 50 = 150.
            return startSpeed * 0.5f +
                   Pow(static_cast<float>(l.speed), 1.0f / speedRate) * (startSpeed * 0.5f);
        case Status::stamina:
            return startStamina * 0.5f +
                   Pow(static_cast<float>(l.stamina), 1.0f / staminaRate) * (startStamina * 0.5f);
        case Status::offline:
            return economy.offlineBase +
                   Pow(static_cast<float>(l.offline), economy.offlineRate) * economy.offlineLevelFactor;
        case Status::size:
            return Pow(static_cast<float>(l.strength), 1.0f / strengthRate) * startStrength *
                   (1.0f + GetLevelStatusPersent(LevelStatus::strength));
    }
    return 0.0f;
}

float StatusManager::GetLevelStatusPersent(LevelStatus status) const {
    const int level = SavedLevels().level;
    const float r = levelStrengthRate;
    switch (status) {
        case LevelStatus::earnings:
            return economy.levelEarningsRate * LessOne(level);
        case LevelStatus::strength: {
            // Each band gains a hundredth less per level than the one before, and joins it exactly.
            if (level <= 20) return r * LessOne(level);
            // Level 1 carries no bonus, hence 19 steps up to level 20. With the default rate of
            // 0.05, level 25 gives 0.95 + 5 * 0.04 = 1.15.
            const float upTo20 = 19.0f * r;
            if (level <= 29) return upTo20 + (r - 0.01f) * static_cast<float>(level - 20);
            const float upTo30 = upTo20 + 10.0f * (r - 0.01f);
            if (level <= 39) return upTo30 + (r - 0.02f) * static_cast<float>(level - 30);
            const float upTo40 = upTo30 + 10.0f * (r - 0.02f);
            if (level <= 49) return upTo40 + (r - 0.03f) * static_cast<float>(level - 40);
            const float upTo50 = upTo40 + 10.0f * (r - 0.03f);
            // This last band has no upper end, and a levelStrengthRate below 0.04 would make the
            // bonus shrink with each level past 50.
            return upTo50 + (r - 0.04f) * static_cast<float>(level - 50);
        }
    }
    return 0.0f;
}

float StatusManager::BeamStatusCalc(float circlePoint, float pullPoint) const {
    const float pull = Lerp(pullGaugeMin, pullGaugeMax, pullPoint);
    if (circlePoint > circleGaugeMaxPoint) return pull * circleGaugeMaxBonus;
    const float low = circlePoint > circleGaugeSecondPoint ? 0.85f : 0.7f;
    // The offset brings the blend to its full value exactly at circleGaugeMaxPoint. With the
    // defaults, a circle point of 0.5 still starts from 0.7 and gives 0.7 + 0.3 * 0.55 = 0.865;
    // just above it the start is 0.85 and the factor jumps to about 0.93.
    return pull * Lerp(low, circleGaugeMax, circlePoint + (1.0f - circleGaugeMaxPoint));
}

float StatusManager::GetPlanetHp(int count) const {
    // Growth is linear from the first set: count 1 gives the base 25, count 11 gives 25 * 1.5 =
    // 37.5.
    return planetBaseHp * (planetHpRate * LessOne(count) + 1.0f);
}

float StatusManager::GetPlanetScore(int count) const {
    return planetBaseScore * (planeScoreRate * LessOne(count) + 1.0f);
}

float StatusManager::GetMeteoriteScale() const {
    platform::Random* random = services().random;
    return random ? random->Range(meteoriteSizeMin, meteoriteSizeMax) : meteoriteSizeMin;
}

float StatusManager::GetMeteoriteScaleBonus(float scale) const {
    // Maps the size range onto 0.7 to 1.3: with the defaults, 8 gives 0.7, 11.5 gives 1.0 and 15
    // gives 1.3. The two size limits must differ, since their difference is the divisor.
    return Lerp(0.7f, 1.3f, (scale - meteoriteSizeMin) / (meteoriteSizeMax - meteoriteSizeMin));
}

float StatusManager::GetMeteoriteHp(float bonus, int count) const {
    return meteoriteBaseHp * (meteoriteHpRate * LessOne(count) + 1.0f) * bonus;
}

float StatusManager::GetMeteoriteScore(float bonus, int count) const {
    float score = meteoriteBaseScore * (meteoriteScoreRate * LessOne(count) + 1.0f) * bonus;
    // The very first play pays half, so the guided play cannot race ahead.
    if (SavedLevels().playCount == 0) score *= 0.5f;
    return score;
}

float StatusManager::GetDropCoin(float bonus, int count) const {
    const float level = static_cast<float>(SavedLevels().level);
    return economy.dropCoinBase * (economy.dropCoinRate * LessOne(count) + 1.0f) *
           Pow(level, economy.dropLevelExponent) * bonus;
}

float StatusManager::GetLuckyBoxCoin(float bonus) const {
    const int64_t level = SavedLevels().level;
    // The square is a 32-bit int; it wraps past 46,340 rather than being undefined.
    const auto square = static_cast<int32_t>(static_cast<uint32_t>(level * level));
    // With the defaults the middle factor is 390, so level 10 and a bonus of 1 give 39,000 coins.
    return static_cast<float>(square) * (luckyBoxCoinBase * (luckyBoxCoinRate + 1.0f)) * bonus;
}

double StatusManager::resultGetCoinCalc() const {
    // The product is narrowed before the earnings bonus is applied, so the result carries float
    // precision although it is returned as a double.
    const float coins = NarrowToFloat(currentScore * static_cast<double>(economy.resultCoinPerScore));
    return static_cast<double>(coins * (1.0f + GetLevelStatusPersent(LevelStatus::earnings)));
}

double StatusManager::GetLevelUpScore() const {
    const int level = SavedLevels().level;
    if (level >= 201) {
        // 30,000 per level from 1,530,000 at level 201; in double so high levels cannot overflow.
        return static_cast<double>(level) * 30000.0 - 4500000.0;
    }
    if (!levelUpScore || level < 1 || static_cast<size_t>(level - 1) >= levelUpScore->rows().size()) {
        platform::Log::Error("StatusManager: no levelUpScore row for level " + std::to_string(level));
        // Unreachable threshold: a missing row must not hand out levels.
        return std::numeric_limits<double>::infinity();
    }
    return levelUpScore->rows()[static_cast<size_t>(level - 1)].score;
}

void StatusManager::levelUpCheck() {
    SavePrefs* save = SavePrefs::instance;
    if (!save) return;
    if (!std::isfinite(currentScore)) {
        // Every threshold is finite, so such a score would climb through every level there is.
        platform::Log::Error("StatusManager: play score is not a number; no level-up");
        return;
    }
    // The threshold is looked up again for the new level on each pass, so one large score can
    // climb several levels. A score equal to the threshold does not level up, and the infinity
    // returned for a missing row ends the loop.
    while (currentScore > GetLevelUpScore()) {
        const int before = save->level;
        save->LevelUp();
        // The level saturates at its largest value; stop rather than spin there.
        if (save->level <= before) break;
    }
}

int StatusManager::GetActionCount() const {
    const int level = SavedLevels().level;
    // One action to start with and one more per five levels: level 4 gives 1, level 5 gives 2.
    // Level 79 already reaches 16, so the cap joins without a step.
    return level <= 79 ? level / 5 + 1 : 16;
}

int StatusManager::Get3TotalLevel() const {
    const Levels l = SavedLevels();
    return static_cast<int32_t>(static_cast<int64_t>(l.strength) + l.speed + l.stamina);
}

int StatusManager::GetAvarageLevel() const {
    const Levels l = SavedLevels();
    // Summed in 64 bits, so four large levels cannot overflow before the division. The fraction is
    // dropped: levels 1, 1, 1 and 4 average to 1.
    return static_cast<int32_t>((static_cast<int64_t>(l.strength) + l.speed + l.stamina + l.offline) / 4);
}

int StatusManager::GetBeamColorChangeLevel(int num) const {
    if (num < 0 || num >= static_cast<int>(beamColorChangeLevel.size())) {
        platform::Log::Error("StatusManager: no beam colour threshold " + std::to_string(num));
        return 0;
    }
    return beamColorChangeLevel[static_cast<size_t>(num)];
}

void StatusManager::addPossessionCoin(double addCoin) {
    if (!SavePrefs::instance) return;
    SavePrefs::instance->ChangeCoin(addCoin);
    // Must follow ChangeCoin, so that the balance being kept already includes the payment.
    SavePrefs::instance->KeepNow();
}

void StatusManager::addDropCoin(double addCoin) {
    if (!SavePrefs::instance) return;
    const double before = SavePrefs::instance->coin;
    SavePrefs::instance->ChangeCoin(addCoin);
    // Silent when the balance did not move, as when the amount is 0 or too small to register in a
    // large double. The event carries the amount asked for, not the measured difference.
    if (SavePrefs::instance->coin != before) DropCoinsAdded.Raise(addCoin);
}

void StatusManager::ChangeCurrentScore(double score) {
    currentScore = score;
    ShowScore();
}

void StatusManager::addCurrentScore(double addScore) {
    currentScore += addScore;
    ShowScore();
}

void StatusManager::ShowScore() const {
    CurrentScoreChanged.Raise(currentScore);
}

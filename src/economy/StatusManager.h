#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "data/Economy.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameContext.h"
#include "save/StatusKind.h"

class bonusPrice;
class levelUpScore;

// The economy: every formula that turns the saved levels into prices, beam statuses, level
// bonuses, target values, scores and coins, plus the score of the play in progress. Levels and
// coins live in the save store and are read at the moment of each call.
class StatusManager : public platform::Component {
public:
    using Status = StatusKind;
    enum class LevelStatus : int { strength = 0, earnings = 1 };

    static inline platform::InstanceSlot<StatusManager> instance;
    // The score of the play in progress changed (the new score); the top HUD counts up to it.
    static inline platform::GameEvent<double> CurrentScoreChanged;
    // A gold meteorite's coins went into the player's hands during the flight (how many).
    static inline platform::GameEvent<double> DropCoinsAdded;
    // A status level was taken (which, the coins it cost, whether a video paid for it instead).
    static inline platform::GameEvent<Status, double, bool> UpgradeTaken;

    void Awake() override;
    void OnDestroy() override;

    double PriceCalculation(int level) const;
    float GetStatus(Status status) const;
    float GetLevelStatusPersent(LevelStatus status) const;
    // The power factor of a release from the shot input's circle and pull gauge points (each 0 to 1).
    float BeamStatusCalc(float circlePoint, float pullPoint) const;

    float GetPlanetHp(int count) const;
    float GetPlanetScore(int count) const;
    float GetMeteoriteScale() const;
    float GetMeteoriteScaleBonus(float scale) const;
    float GetMeteoriteHp(float bonus, int count) const;
    float GetMeteoriteScore(float bonus, int count) const;
    float GetDropCoin(float bonus, int count) const;
    float GetLuckyBoxCoin(float bonus) const;

    double resultGetCoinCalc() const;
    double GetMovieBonusRate() const { return economy.videoRate; }
    double GetLevelUpScore() const;
    void levelUpCheck();

    int GetActionCount() const;
    int Get3TotalLevel() const;
    int GetAvarageLevel() const;
    int GetBeamColorChangeLevel(int num) const;
    int GetLevelUpBtMovieSetCount() const { return levelUpBtMovieSetCount; }

    // Coins the player has been paid (a result collected, a prize, the time away): saved and kept
    // through a power cut at once.
    void addPossessionCoin(double addCoin);
    // A gold meteorite's coins during the flight: saved like every coin, and kept for good with the
    // play that earned them when it is collected.
    void addDropCoin(double addCoin);
    // An upgrade bought at its price for the saved level: false, and nothing paid, when the coins
    // in hand do not reach it.
    bool BuyUpgrade(Status status);
    // An upgrade a video paid for: the level rises, no coin moves.
    void GrantUpgrade(Status status);
    double GetCurrentScore() const { return currentScore; }
    void ChangeCurrentScore(double score);
    void addCurrentScore(double addScore);

    // Sheets, set in the scene
    std::shared_ptr<const ::bonusPrice> bonusPrice;
    std::shared_ptr<const ::levelUpScore> levelUpScore;

    // Prices and coins: the economy sheet, or the values it ships with when the scene has none.
    ::Economy economy;
    float luckyBoxCoinBase = 300;
    float luckyBoxCoinRate = 0.3f;

    // Statuses by level
    float startStrength = 1;
    float strengthRate = 4;
    float startSpeed = 100;
    float speedRate = 4;
    float startStamina = 5;
    float staminaRate = 4;
    float levelStrengthRate = 0.05f;

    // Release power
    float pullGaugeMin = 0.7f;
    float pullGaugeMax = 1;
    float circleGaugeMax = 1;
    float circleGaugeMaxBonus = 1.15f;
    float circleGaugeMaxPoint = 0.95f;
    float circleGaugeSecondPoint = 0.5f;

    // Targets by set number
    float meteoriteBaseHp = 5;
    float meteoriteHpRate = 0.5f;
    float meteoriteBaseScore = 2;
    float meteoriteScoreRate = 0.1f;
    float meteoriteSizeMin = 8;
    float meteoriteSizeMax = 15;
    float planetBaseHp = 25;
    float planetHpRate = 0.05f;
    float planetBaseScore = 15;
    float planeScoreRate = 0.05f;

    // Beam caps, read by the play controller
    float beamScaleLimit = 3;
    float beamSpeedLimit = 200;
    float fullPowerTimeRate = 0.1f;

    int32_t levelUpBtMovieSetCount = 2;
    std::array<int32_t, 4> beamColorChangeLevel = {9, 24, 45, 90};

    // Score of the play in progress; not saved
    double currentScore = 0;

private:
    void ShowScore() const;
};

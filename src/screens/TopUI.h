#pragma once

#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace platform {
class AnimatorHandle;
class SceneNode;
class UiImage;
class UiText;
}  // namespace platform

// The strip at the top of the screen: coins held, the level bar with the play's score and the high
// score riding on it as two marker windows, and the score the next level needs. Coin and score
// changes count up over a second rather than jump.
class TopUI : public platform::Component {
public:
    enum class MoveState : int { Title = 0, Skin = 1 };
    enum class UITopPattern : int { highScore = 0, currentScore = 1 };

    void TopUIMoveChange(MoveState state);
    void updateCoin(double end);
    void updateScore(double end);
    void MovingCoinSet(double current);
    void SetCurrentWindow(double score);
    void SetHighScoreWindow(double score);
    void HighScoreWindowSet();
    void SetLevelUpScore();
    void SetEndPoint();
    void currentScoreUIReset();
    void SetCoin();
    platform::Vec3 calcWindowPosition(double score) const;
    // Where the two markers are drawn, given where their scores lie on the bar: as they are while
    // they do not overlap, else parted round their midpoint just far enough to stand side by side
    // (the play's marker on the left until its score passes BEST) and kept within the bar's ends.
    struct MarkerPlaces {
        float score = 0.0f;
        float best = 0.0f;
    };
    static MarkerPlaces SpreadMarkers(float scoreX, float bestX, bool scoreAhead, float apart, float lo,
                                      float hi);
    void activeChangeHighScoreWindow(bool set);

    void Start() override;

    platform::UiText* levelUpScore = nullptr;
    platform::AnimatorHandle* TopUIMoveAnimator = nullptr;
    platform::SceneNode* currentScoreWindow = nullptr;
    platform::SceneNode* highScoreWindow = nullptr;
    platform::UiText* highScore = nullptr;
    platform::UiText* currentScore = nullptr;
    platform::SceneNode* pointStart = nullptr;
    platform::SceneNode* pointEnd = nullptr;
    platform::UiText* possessionCoin = nullptr;
    platform::UiImage* gauge = nullptr;

    double movingTempCoin = 0.0;
    double movingTempScore = 0.0;
    double endPoint = 0.0;
    float markerGap = 12.0f;  // canvas units between the markers when they stand side by side

private:
    void PlaceMarkers();

    double bestShown_ = 0.0;
};

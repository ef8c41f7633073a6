/*
 * Turns coin and score values into the top strip's texts, gauge fill and marker positions. A
 * count-up tween reads the last shown value, then feeds each step to MovingCoinSet or
 * SetCurrentWindow, which draw it and store it as the next starting value. Score changes end in
 * PlaceMarkers, which maps the running and the high score onto the bar with calcWindowPosition and
 * parts them with SpreadMarkers. Start fills the strip from the save and the status manager.
 */
#include "screens/TopUI.h"

#include <algorithm>
#include <cmath>

#include "economy/DoubleExtensions.h"
#include "economy/StatusManager.h"
#include "platform/core/SceneNode.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/motion/TweenService.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "play/PlayEnd.h"
#include "save/SavePrefs.h"

namespace {

constexpr float kCountUpSeconds = 1.0f;

// Always positive in a built scene; 1 keeps a bare test scene away from a division by zero.
double LevelUpScore() {
    return StatusManager::instance ? StatusManager::instance->GetLevelUpScore() : 1.0;
}

void Show(platform::UiText* text, double value) {
    if (text) text->text = DoubleExtensions::ToReadableString(value);
}

}  // namespace

void TopUI::Start() {
    HighScoreWindowSet();
    SetLevelUpScore();
    currentScoreUIReset();
    SetCoin();
}

void TopUI::TopUIMoveChange(MoveState state) {
    if (!TopUIMoveAnimator) return;
    // The number goes in before the trigger, so the transition it starts already sees the new
    // state.
    TopUIMoveAnimator->SetInteger("No", static_cast<int>(state));
    TopUIMoveAnimator->SetTrigger("Change");
}

// A new count-up leaves a running one alone: both write the display, the last to finish wins.
void TopUI::updateCoin(double end) {
    if (!services().tweens) {
        MovingCoinSet(end);
        return;
    }
    // Starts from the figure on display when the tween reads it, not from the saved amount.
    services()
        .tweens
        ->To<double>([this] { return movingTempCoin; }, [this](double v) { MovingCoinSet(v); }, end,
                     kCountUpSeconds)
        .BindTo(gameObject());
}

void TopUI::updateScore(double end) {
    if (!services().tweens) {
        SetCurrentWindow(end);
        return;
    }
    services()
        .tweens
        ->To<double>([this] { return movingTempScore; }, [this](double v) { SetCurrentWindow(v); }, end,
                     kCountUpSeconds)
        .BindTo(gameObject());
}

void TopUI::MovingCoinSet(double current) {
    Show(possessionCoin, current);
    movingTempCoin = current;
}

void TopUI::SetCurrentWindow(double score) {
    Show(currentScore, score);
    // Stored before PlaceMarkers, which reads it.
    movingTempScore = score;
    PlaceMarkers();
    const double end = LevelUpScore();
    // A score of 30 with 120 needed fills 0.25; beyond the goal the fill stays at 1.
    if (gauge) gauge->SetFillAmount(score > end ? 1.0f : static_cast<float>(score / end));
}

void TopUI::SetHighScoreWindow(double score) {
    Show(highScore, score);
    bestShown_ = score;
    PlaceMarkers();
}

void TopUI::HighScoreWindowSet() {
    const double saved = SavePrefs::instance ? SavePrefs::instance->highScore : 0.0;
    Show(highScore, saved);
    bestShown_ = saved;
    PlaceMarkers();
}

void TopUI::SetLevelUpScore() {
    Show(levelUpScore, LevelUpScore());
}

void TopUI::SetEndPoint() {
    endPoint = LevelUpScore();
    Show(levelUpScore, endPoint);
}

void TopUI::currentScoreUIReset() {
    if (PlayEnd::instance) PlayEnd::instance->ResetPlayScore();
    if (currentScore) currentScore->text.assign(1, '0');
    movingTempScore = 0.0;
    PlaceMarkers();
}

void TopUI::SetCoin() {
    const double saved = SavePrefs::instance ? SavePrefs::instance->coin : 0.0;
    Show(possessionCoin, saved);
    movingTempCoin = saved;
}

// The bar is centred on x = 0 and runs from -ex to ex. With ex = 200, a score of 25 out of 100
// gives 400 * 0.25 - 200 = -100; a score past the goal stays at ex.
platform::Vec3 TopUI::calcWindowPosition(double score) const {
    const double end = LevelUpScore();
    const float ex = pointEnd ? pointEnd->localPosition.x : 0.0f;
    const float ey = pointEnd ? pointEnd->localPosition.y : 0.0f;
    if (score > end) return {ex, ey, 0.0f};
    const float r = static_cast<float>(score / end);
    const float x = (ex + ex) * r - ex;
    return {x, ey, 0.0f};
}

TopUI::MarkerPlaces TopUI::SpreadMarkers(float scoreX, float bestX, bool scoreAhead, float apart, float lo,
                                         float hi) {
    // With scores at 10 and 20 and apart 40, the midpoint is 15, so the pair stands at -5 and 35.
    if (std::fabs(scoreX - bestX) >= apart) return {scoreX, bestX};
    const float mid = (scoreX + bestX) * 0.5f;
    float left = mid - apart * 0.5f;
    // Past an end the pair slides back in as one, so neither leaves the bar.
    if (left < lo) left = lo;
    // At 90 and 95 with apart 40 and hi 100, left falls from 72.5 to 60 and right lands on 100. On
    // a bar narrower than apart, lo wins.
    if (left + apart > hi) left = std::max(lo, hi - apart);
    const float right = left + apart;
    return scoreAhead ? MarkerPlaces{right, left} : MarkerPlaces{left, right};
}

void TopUI::PlaceMarkers() {
    const platform::Vec3 scoreAt = calcWindowPosition(movingTempScore);
    const platform::Vec3 bestAt = calcWindowPosition(bestShown_);
    // With one marker missing or BEST hidden there is nothing to overlap, so each goes to its true
    // place.
    if (!currentScoreWindow || !highScoreWindow || !highScoreWindow->gameObject().activeSelf()) {
        if (currentScoreWindow) currentScoreWindow->localPosition = scoreAt;
        if (highScoreWindow) highScoreWindow->localPosition = bestAt;
        return;
    }
    // The wider of the two decides how far apart they must stand.
    float apart = markerGap;
    // Widths of 80 and 100 with a gap of 12 give 112 between the two positions.
    for (const platform::SceneNode* window : {currentScoreWindow, highScoreWindow}) {
        if (const auto* rect = window->gameObject().GetComponent<platform::UiRect>())
            apart = std::max(apart, rect->size.x + markerGap);
    }
    const float end = pointEnd ? pointEnd->localPosition.x : 0.0f;
    const MarkerPlaces at =
        SpreadMarkers(scoreAt.x, bestAt.x, movingTempScore > bestShown_, apart, -end, end);
    currentScoreWindow->localPosition = {at.score, scoreAt.y, scoreAt.z};
    highScoreWindow->localPosition = {at.best, bestAt.y, bestAt.z};
}

void TopUI::activeChangeHighScoreWindow(bool set) {
    // PlaceMarkers looks at this flag, so it runs after the change.
    if (highScoreWindow) highScoreWindow->gameObject().SetActive(set);
    PlaceMarkers();
}

#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameContext.h"

class TutorialUI;
namespace platform {
class SceneObject;
}

// The guided first play. It bends the shot input so a new player cannot fail: the charge is held
// until the hint has been read, the release waits and then demands an almost full pull and a late
// stop (or fires by itself), and the flight freezes twice to explain steering and the action button.
class TutorialManager : public platform::Component {
public:
    static inline platform::InstanceSlot<TutorialManager> instance;

    void ChangeTutorialFlg(bool set);
    bool GetTutorialFlg() const { return TutorialFlg; }
    bool GetDontPowerChargeFlg() const { return dontPowerChargeFlg; }
    bool GetCircleCountFlg() const { return circleCountFlg; }
    bool GetCircleShotFlg() const { return circleShotFlg; }
    bool GetMoveStopFlg() const { return moveStopFlg; }
    bool GetActionStopFlg() const { return actionStopFlg; }

    void DontPowerChargeDelayTime();
    void CircleGaugeDelayTime();
    void ChangeTimeScaleChange(bool active);
    void TapActionButton();
    void circleGaugeMaxStop(bool stop) { circleShotFlg = stop; }
    void circleGaugeRelease();
    void statusTapActive(bool set);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    ::TutorialUI* TutorialUI = nullptr;
    bool TutorialFlg = false;
    bool dontPowerChargeFlg = false;
    bool circleShotFlg = false;
    bool circleCountFlg = false;
    bool moveStopFlg = false;
    bool actionStopFlg = false;
    platform::SceneObject* TapImage = nullptr;

private:
    void GuidedFlight();
    platform::Event<>::Token stateChanged_;
    void After(float seconds, std::function<void()> call);
};

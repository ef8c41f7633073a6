#include "play/GameManager.h"

#include "data/planetCreate.h"
#include "economy/StatusManager.h"
#include "field/MoveManager.h"
#include "field/UIManager.h"
#include "field/Planet.h"
#include "field/PlanetGroup.h"
#include "field/SetSelectPlanet.h"
#include "field/StagePool.h"
#include "platform/Log.h"
#include "platform/PathFollower.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TweenService.h"
#include "play/StateManager.h"
#include "presentation/AudioManager.h"
#include "screens/ActionButton.h"
#include "screens/LevelUI.h"

namespace {

constexpr float kGroupSpacing = 500.0f;
constexpr float kMainStateDelay = 1.0f;
constexpr float kCapTweenTime = 1.0f;
constexpr float kStopSpeedTime = 0.5f;
constexpr float kStopScaleTime = 1.3f;

void SetState(StateManager::gameState state) {
    if (StateManager::instance) StateManager::instance->currentState = state;
}

UIManager* Ui() { return UIManager::instance; }

}  // namespace

void GameManager::Awake() {
    instance = this;
    if (platform::Time* time = services().time) {
        time->vSyncCount = 0;
        time->targetFrameRate = 60;
    }
}

void GameManager::OnDestroy() {
    speedTween_.Kill();
    if (instance == this) instance = nullptr;
}

void GameManager::Start() {
    PlaceGroups();
    SetPlanetsPosition(currentTrack);
    SetPlanetsPosition(nextTrack);
    if (MoveManager) MoveManager->SetStartPlanetPos();
    SetParameter();
    if (UIManager* ui = Ui()) {
        if (ui->LevelUI) ui->LevelUI->SetText();
        ui->ActionButtonActive(false);
    }
    Reset();
}

void GameManager::Update() {
    if (!beamStart) return;
    const platform::Time* time = services().time;
    const float dt = time ? time->deltaTime() : 0.0f;
    countBeamLifespan -= dt * beamLifespanDownSpeed;

    if (countBeamLifespan < 0.0f) {
        SetState(StateManager::gameState::Result);
        if (UIManager* ui = Ui()) {
            ui->ActiveJoystick(false);
            if (AudioManager::instance) AudioManager::instance->StopSE(ui->MoveSENo, AudioManager::SEPattern::Loop);
        }
        beamStop();
        beamStart = false;
    }

    // Once per play a strong shot settles at the limits after its first tenth of lifespan. Not after
    // the play has ended in this very frame: the cap's speed tween would outlive the stop.
    if (!beamDownSpeedFlg && beamStart && countBeamLifespan < setFullSpeedLifespan) {
        beamDownSpeedFlg = true;
        ApplyLimits();
    }
}

void GameManager::Reset() {
    planetBreakCount = 0;
    backPlanetCount = 0;

    beamDownSpeedFlg = false;
    if (UIManager* ui = Ui()) {
        ui->ActionButtonActive(false);
        if (ui->ActionButton) ui->ActionButton->ResetActionButton();
    }

    planetCreateCount = 0;
    planetEnableCount = 0;

    if (UIManager* ui = Ui()) ui->UIMainChange(UIManager::UIMainState::Disable);
    beamHitFlg = false;
    if (UIManager* ui = Ui()) ui->ActiveJoystick(false);

    previousTrack = 2;
    currentTrack = 0;
    nextTrack = 1;
    PlaceGroups();

    SetPlanetsPosition(currentTrack);
    SetPlanetsPosition(nextTrack);
    if (MoveManager) MoveManager->SetStartPlanetPos();

    beamStart = false;
    countBeamLifespan = setbeamLifespan;

    // A stop or cap tween of the last play must not move the beam at the title.
    speedTween_.Kill();
    beamSpeedChange(0.0f);
    stageCount = 1;
}

void GameManager::SetParameter() {
    StatusManager* status = StatusManager::instance;
    if (!status) return;
    calcBeamPower = status->GetStatus(StatusManager::Status::strength) * 10.0f;
    calcBeamScale = status->GetStatus(StatusManager::Status::size);
    calcBeamSpeed = status->GetStatus(StatusManager::Status::speed);
    calcBeamLifespan = status->GetStatus(StatusManager::Status::stamina);
}

void GameManager::ShotBeam() {
    if (AudioManager* audio = AudioManager::instance) {
        audio->PlaySE(AudioManager::SE::Beam1, AudioManager::SEPattern::Shot, 1.0f);
        audio->PlaySE(AudioManager::SE::Beam2, AudioManager::SEPattern::Shot, 1.0f);
    }
    setStatus();
    if (UIManager* ui = Ui()) ui->ActionButtonActive(true);

    countBeamLifespan = setbeamLifespan;
    beamSpeedChange(setBeamSpeed);

    if (platform::TweenService* tweens = services().tweens) {
        // Runs even if the play is reset in between, as the release timing does.
        tweens->DelayedCall(kMainStateDelay, platform::TimeBase::Real,
                            [] { SetState(StateManager::gameState::Main); });
    }

    if (UIManager* ui = Ui()) ui->ActiveJoystick(true);
    beamStart = true;
}

void GameManager::setStatus() {
    StatusManager* status = StatusManager::instance;
    const float f = status ? status->BeamStatusCalc() : 1.0f;
    setBeamPower = calcBeamPower * f;
    setBeamScale = calcBeamScale * f;
    setBeamSpeed = calcBeamSpeed * f;
    setbeamLifespan = calcBeamLifespan * f;
    const float fullPowerTimeRate = status ? status->fullPowerTimeRate : 0.1f;
    setFullSpeedLifespan = setbeamLifespan - setbeamLifespan * fullPowerTimeRate;
}

void GameManager::ApplyLimits() {
    const StatusManager* status = StatusManager::instance;
    const float speedLimit = status ? status->beamSpeedLimit : 200.0f;
    platform::TweenService* tweens = services().tweens;
    if (setBeamSpeed > speedLimit) {
        setBeamSpeed = speedLimit;
        speedTween_.Kill();
        if (tweens) {
            speedTween_ =
                tweens->To<float>([this] { return changeBeamSpeed; }, [this](float v) { beamSpeedChange(v); },
                                  speedLimit, kCapTweenTime);
        }
    }
}

void GameManager::beamSpeedChange(float speed) {
    changeBeamSpeed = speed;
    if (MoveManager && MoveManager->follower) MoveManager->follower->speed = speed;
}

void GameManager::beamStop() {
    if (UIManager* ui = Ui()) ui->ActionButtonActive(false);
    speedTween_.Kill();
    if (platform::TweenService* tweens = services().tweens) {
        speedTween_ = tweens->To<float>([this] { return changeBeamSpeed; },
                                        [this](float v) { beamSpeedChange(v); }, 0.0f, kStopSpeedTime);
    }
}

void GameManager::NextSet() {
    ChangeTrack();
    SetGroupPos();
    SetPlanetsPosition(nextTrack);
    if (MoveManager) MoveManager->SetPlanetPos();
}

void GameManager::SetGroupPos() {
    stageCount += 1;
    PlaceGroup(nextTrack, stageCount + 1);
}

void GameManager::SetPlanetsPosition(int TrackNo) {
    if (TrackNo < 0 || TrackNo >= static_cast<int>(setPlanetGroup.size()) || !setPlanetGroup[TrackNo]) {
        platform::Log::Error("GameManager: no target group on track " + std::to_string(TrackNo));
        return;
    }
    PlanetGroup& group = *setPlanetGroup[static_cast<size_t>(TrackNo)];

    planetCreateCount += 1;
    // A play that outruns the sheet keeps using its last row rather than filling an empty set.
    ::planetCreate::Param row;
    const std::vector<::planetCreate::Param>* rows = planetCreate ? &planetCreate->rows() : nullptr;
    if (rows && !rows->empty()) {
        const size_t index = static_cast<size_t>(planetCreateCount - 1);
        row = index < rows->size() ? (*rows)[index] : rows->back();
    } else if (!missingRowsLogged_) {
        missingRowsLogged_ = true;
        platform::Log::Error("GameManager: the planetCreate sheet has no rows; every set is a meteorite set");
    }
    if (row.planet) planetEnableCount += 1;

    group.RandomMeteoriteShuffle();
    if (group.SetSelectPlanet) group.SetSelectPlanet->SetPlanet(planetEnableCount, row.planet);
    group.ActiveCave(row.cave);

    const PlanetGroup* layout = StagePool ? StagePool->planetGroups[0] : nullptr;
    const size_t slots = group.planets.size();
    for (size_t j = 0; j < slots; ++j) {
        Planet* slot = group.planets[j];
        if (!slot) continue;
        if (layout && j < layout->planets.size() && layout->planets[j]) {
            const platform::SceneNode& from = layout->planets[j]->gameObject().node();
            platform::SceneNode& to = slot->gameObject().node();
            to.localPosition = from.localPosition;
            to.localEulerAngles = from.localEulerAngles;
        }
        const bool gold = j + 1 < slots && group.GetGoldMeteoriteFlg(static_cast<int>(j)) <= 4;
        slot->planetRemake(planetCreateCount, gold);
    }
}

void GameManager::ChangeTrack() {
    const int32_t oldPrevious = previousTrack;
    previousTrack = currentTrack;
    currentTrack = nextTrack;
    nextTrack = oldPrevious;
}

float GameManager::GetBeamStatus(BeamStatus status) const {
    switch (status) {
        case BeamStatus::power:
            return setBeamPower;
        case BeamStatus::scale:
            return setBeamScale;
        case BeamStatus::speed:
            return setBeamSpeed;
        case BeamStatus::lifespan:
            return setbeamLifespan;
    }
    return 0.0f;
}

void GameManager::setChargeBeam(::ChargeBeam* set) {
    ChargeBeam = set;
}

void GameManager::PlaceGroups() {
    for (int i = 0; i < 3; ++i) PlaceGroup(i, i + 1);
}

void GameManager::PlaceGroup(int track, int stage) {
    if (track < 0 || track >= static_cast<int>(setPlanetGroup.size())) return;
    PlanetGroup* group = setPlanetGroup[static_cast<size_t>(track)];
    if (!group) return;
    group->gameObject().node().localPosition = {0.0f, height,
                                                depth - kGroupSpacing * static_cast<float>(stage)};
}

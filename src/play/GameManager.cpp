#include "play/GameManager.h"

void GameManager::Awake() {
    instance = this;
}

void GameManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameManager::Start() {}
void GameManager::Update() {}
void GameManager::Reset() {}
void GameManager::SetParameter() {}
void GameManager::ShotBeam() {}
void GameManager::setStatus() {}
void GameManager::beamSpeedChange(float speed) {
    changeBeamSpeed = speed;
}
void GameManager::beamStop() {}
void GameManager::NextSet() {}
void GameManager::SetGroupPos() {}
void GameManager::SetPlanetsPosition(int /*TrackNo*/) {}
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

void GameManager::PlaceGroups() {}
void GameManager::PlaceGroup(int /*track*/, int /*stage*/) {}

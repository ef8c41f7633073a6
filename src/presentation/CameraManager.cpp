/*
 * Maps play events onto camera set-ups and shakes. Awake subscribes to view changes, beam contacts
 * and broken targets, and the handlers go through CameraChange and CameraShake, which check the
 * index and the pointer before using a scene reference. The handlers do nothing once another
 * manager has become the instance.
 */
#include "presentation/CameraManager.h"

#include <string>

#include "field/PlanetStatus.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/ShakeSource.h"
#include "play/GameManager.h"

void CameraManager::Awake() {
    instance = this;
    listening_.Add(GameManager::CameraChanged, [this](GameManager::PlayCamera view) {
        if (instance != this) return;
        CameraChange(view == GameManager::PlayCamera::Follow ? CameraPattern::Follow : CameraPattern::Result);
    });
    listening_.Add(PlanetStatus::BeamContact,
                   [this](const PlanetStatus& target, PlanetStatus::Contact contact) {
                       if (instance != this) return;
                       if (contact == PlanetStatus::Contact::Entered) {
                           // Bosses get the Hit shake on entry and other targets MiniHit2. Contact
                           // kinds not named here cause no shake.
                           CameraShake(target.BossFlg ? ImpulsePattern::Hit : ImpulsePattern::MiniHit2);
                       } else if (contact == PlanetStatus::Contact::BossDamageTick) {
                           CameraShake(ImpulsePattern::KeepShake);
                       }
                   });
    listening_.Add(PlanetStatus::TargetBroke, [this](const PlanetStatus& target, int) {
        if (instance == this && target.BossFlg) CameraShake(ImpulsePattern::Impact);
    });
}

void CameraManager::OnDestroy() {
    listening_.Clear();
    if (instance == this) instance = nullptr;
}

void CameraManager::CameraShake(ImpulsePattern patten) {
    const int i = static_cast<int>(patten);
    // The enumeration value is the index, so Impact, with value 2, needs a list of at least three
    // entries. The list starts with two null ones, and a null slot is refused as well.
    if (i < 0 || static_cast<size_t>(i) >= ImpulseSource.size() || !ImpulseSource[static_cast<size_t>(i)]) {
        platform::Log::Warning("CameraManager: no shake source " + std::to_string(i));
        return;
    }
    ImpulseSource[static_cast<size_t>(i)]->GenerateImpulse();
}

void CameraManager::CameraChange(CameraPattern patten) {
    const int chosen = static_cast<int>(patten);
    if (chosen < 0 || static_cast<size_t>(chosen) >= CineCamera.size() ||
        !CineCamera[static_cast<size_t>(chosen)]) {
        platform::Log::Warning("CameraManager: no camera set-up " + std::to_string(chosen));
        return;
    }
    CineCamera[static_cast<size_t>(chosen)]->SetActive(true);
    for (size_t i = 0; i < CineCamera.size(); ++i) {
        // All the others are switched off instead of one remembered set-up, so it does not matter
        // which was live before.
        if (static_cast<int>(i) != chosen && CineCamera[i]) CineCamera[i]->SetActive(false);
    }
}

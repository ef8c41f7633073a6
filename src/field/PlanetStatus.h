#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameContext.h"
#include "platform/core/Types.h"

namespace platform {
class Renderer;
class SceneObject;
class TriggerVolume;
}  // namespace platform

// One target: a meteorite, a gold meteorite, a boss planet, a cave piece or the set-end marker.
// Rerolled for every set it stands in; loses hit points while the beam touches it and breaks below 0.
class PlanetStatus final : public platform::Component {
public:
    // What the beam's contact does that others show: the camera shakes on entering and on each
    // damage tick of a boss planet; the metal rings while the beam grinds a boss planet.
    enum class Contact { Entered, BossGrinding, BossDamageTick };
    static inline platform::GameEvent<const PlanetStatus&, Contact> BeamContact;
    // The target vanished and its break effect starts (at its position, its scale, its material).
    static inline platform::GameEvent<const PlanetStatus&> BreakEffect;
    // The score or coin pop-up of a break is due at this world point.
    static inline platform::GameEvent<const PlanetStatus&, platform::Vec3> ScorePopUp;
    static inline platform::GameEvent<const PlanetStatus&, platform::Vec3> CoinPopUp;
    // The break is counted: score and coins credited, a boss planet has ended its set. The number is
    // the bosses broken before this one, or -1 when no play counted it.
    static inline platform::GameEvent<const PlanetStatus&, int> TargetBroke;

    // Re-initialises the target for set number `count`; a gold target is shown only when goldActive.
    void RandomMake(int count, bool goldActive);
    void GrowFxActive(bool set);
    void BreakPlanet();
    void BreakScorePopUp(platform::Vec3 pos);
    void BreakCoinPopUp(platform::Vec3 pos);

    platform::Renderer* meshRenderer = nullptr;         // found on the target when it is created
    platform::TriggerVolume* planetCollider = nullptr;  // found on the target when it is created

    // Set per target in the scene.
    bool RandomFlg = false;       // moved to a random local position on every remake
    bool BossDummyFlg = false;    // the invisible set-end marker
    bool BossFlg = false;         // a boss planet: breaking it ends the set
    bool GoldFlg = false;         // drops coins; shown only in gold-active slots
    bool SideObjectFlg = false;   // keeps the scale it has in the scene
    bool CreateInOutFlg = false;  // random range +-15 instead of +-50
    bool CreateIn3Flg = false;    // random range +-15 during the first three sets

    // Changed only by the target itself, which breaks in the first Update after it falls below 0.
    float planetHP = 100.0f;
    float planetScore = 1.0f;
    float dropCoin = 0.0f;
    float timeleft = 0.0f;   // to the next damage tick while the beam stays
    float SEHitTime = 0.0f;  // to the next metal hit sound on a boss planet
    platform::Vec3 hitPos{0.0f};
    platform::SceneObject* growFx = nullptr;  // glow while alive; may be absent
    bool DieFlg = false;
    std::string beamTag = "Beam";
    std::string actionTag = "Action";

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(platform::TriggerVolume& other) override;
    void OnTriggerStay(platform::TriggerVolume& other) override;
    void OnTriggerExit(platform::TriggerVolume& other) override;

private:
    void SetVisible(bool renderer, bool collider);
    void CheckBreak();
    // Update has nothing to do unless the target is to break: most of a track's targets stand
    // untouched, frame after frame.
    void NoteHitPoints();

    // The beam's contacts that began and have not ended; one that ends unannounced (the beam's
    // volume or an object left) stays counted, which only costs its stays a look at the other's tag. Tags are
    // given when objects are built, so a contact is with the beam from its start to its end.
    int beamContacts_ = 0;
};

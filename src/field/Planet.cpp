#include "field/Planet.h"

#include "field/PlanetStatus.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

void Planet::planetRemake(int count, bool goldFlg) {
    planetRenderer.clear();
    gameObject().GetComponentsInChildren<PlanetStatus>(planetRenderer);
    // Whoever keeps a pick of the slot's targets learns that the list was made again.
    gameObject().scene().NoteStandingChange();
    for (PlanetStatus* target : planetRenderer) target->RandomMake(count, goldFlg);
}

void Planet::ReserveTargets() {
    std::vector<PlanetStatus*> all;
    gameObject().GetComponentsInChildren<PlanetStatus>(all, true);
    planetRenderer.reserve(all.size());
}

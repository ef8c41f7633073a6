#include "field/Planet.h"

#include "field/PlanetStatus.h"
#include "platform/SceneObject.h"

void Planet::planetRemake(int count, bool goldFlg) {
    planetRenderer.clear();
    gameObject().GetComponentsInChildren<PlanetStatus>(planetRenderer);
    for (PlanetStatus* target : planetRenderer) target->RandomMake(count, goldFlg);
}

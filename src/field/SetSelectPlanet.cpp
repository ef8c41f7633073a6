/*
 * Ends a group on one planet of the list or on the meteorites with the marker, skipping null
 * entries.
 */
#include "field/SetSelectPlanet.h"

#include "field/PlanetStatus.h"
#include "platform/core/SceneObject.h"

void SetSelectPlanet::SetPlanet(int no, bool dummy) {
    if (dummy) {
        if (Meteorites) Meteorites->SetActive(false);
        if (DummyPlanet) DummyPlanet->gameObject().SetActive(false);
        // Counts from 1 and wraps: 1 picks entry 0, 17 picks it again. An index beyond the list
        // leaves every planet hidden.
        const int chosen = (no - 1) % kPlanetRotation;
        for (size_t i = 0; i < PlanetList.size(); ++i) {
            if (PlanetList[i]) PlanetList[i]->gameObject().SetActive(static_cast<int>(i) == chosen);
        }
        return;
    }
    for (PlanetStatus* planet : PlanetList) {
        if (planet) planet->gameObject().SetActive(false);
    }
    if (Meteorites) Meteorites->SetActive(true);
    if (DummyPlanet) DummyPlanet->gameObject().SetActive(true);
}

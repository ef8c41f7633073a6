/*
 * Builds the beam's track by collecting scene nodes as anchors and handing them to the path
 * follower. Both entry points choose the first anchor and leave the rest to Build, which reads the
 * current and next track from FlightControl and adds their groups' slots. Without a running play
 * the path has the first anchor alone.
 */
#include "field/MoveManager.h"

#include <vector>

#include "field/FlightControl.h"
#include "field/Planet.h"
#include "field/PlanetGroup.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/PathFollower.h"

void MoveManager::SetStartPlanetPos() {
    if (!follower || !startPos) {
        platform::Log::Error("MoveManager: no path follower or start point; the track was not built");
        return;
    }
    follower->gameObject().node().localPosition = platform::Vec3(0.0f);
    Build(*startPos);
}

void MoveManager::SetPlanetPos() {
    if (!follower) {
        platform::Log::Error("MoveManager: no path follower; the track was not rebuilt");
        return;
    }
    Build(follower->gameObject().node());
}

void MoveManager::Build(platform::SceneNode& first) {
    planetPos.fill(nullptr);
    planetPos[0] = &first;
    if (const FlightControl* game = FlightControl::current) {
        const int tracks[2] = {game->currentTrack, game->nextTrack};
        for (int g = 0; g < 2; ++g) {
            const int track = tracks[g];
            // A track number outside the group array is skipped, and its ten anchors stay null.
            if (track < 0 || track >= static_cast<int>(game->setPlanetGroup.size())) continue;
            PlanetGroup* group = game->setPlanetGroup[static_cast<size_t>(track)];
            if (!group) continue;
            for (int j = 0; j < kSlotsPerGroup && j < static_cast<int>(group->planets.size()); ++j) {
                if (Planet* slot = group->planets[static_cast<size_t>(j)]) {
                    // Index 0 is the start, 1 to 10 the current group and 11 to 20 the next: slot
                    // 3 of the next group lands at 1 + 10 + 3 = 14. Empty slots leave gaps here,
                    // which the copy into anchors_ closes.
                    planetPos[static_cast<size_t>(1 + g * kSlotsPerGroup + j)] = &slot->gameObject().node();
                }
            }
        }
    }
    anchors_.clear();
    anchors_.reserve(planetPos.size());
    for (platform::SceneNode* node : planetPos) {
        if (node) anchors_.push_back(node);
    }
    follower->SetPathThrough(anchors_, 0.0f);
}

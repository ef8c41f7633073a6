#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Types.h"

namespace platform {

class TriggerVolume;

// The trigger system (services().triggers). The frame loop calls Step once per fixed step after
// FixedUpdate. A pair of volumes that starts to overlap gets OnTriggerEnter, then OnTriggerStay in
// the same step and in every later step of contact, and OnTriggerExit in the first step apart.
// Each object's components hear about the other volume. A volume that is disabled, or whose object
// is deactivated or destroyed, leaves its contacts silently: no exit is raised for them.
class TriggerWorld {
public:
    void Register(TriggerVolume& volume);
    void Unregister(TriggerVolume& volume);
    void Step();

    size_t VolumeCount() const;
    size_t ContactCount() const { return contacts_.size(); }
    struct Shape {
        bool sphere = true;
        Vec3 c{0.0f};
        float r = 0.0f;  // sphere radius, or bounding-sphere radius of the box
        Vec3 axes[3];
        Vec3 half{0.0f};
    };
    bool InContact(const TriggerVolume& a, const TriggerVolume& b) const;

private:
    enum class Kind { Enter, Stay, Exit };
    static uint64_t Key(unsigned a, unsigned b);
    TriggerVolume* Find(unsigned id) const;
    void Dispatch(unsigned selfId, unsigned otherId, Kind kind);
    void DispatchPair(uint64_t key, Kind kind);

    // Ordered by id, i.e. by when each volume was enabled, so event order is reproducible. Ids only
    // grow, so a new volume goes at the end.
    std::vector<std::pair<unsigned, TriggerVolume*>> volumes_;
    std::vector<uint64_t> contacts_;  // sorted
    unsigned nextId_ = 0;

    // Kept from step to step so a step in steady play allocates nothing.
    struct Item {
        unsigned id;
        Shape shape;
    };
    std::vector<Item> items_;
    std::vector<uint64_t> now_, exits_, enters_;
};

}  // namespace platform

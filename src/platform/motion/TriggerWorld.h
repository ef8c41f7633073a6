#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Types.h"

namespace platform {

class Scene;
class SceneNode;
class SceneObject;
class Component;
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
    friend class TriggerVolume;
    enum class Kind { Enter, Stay, Exit };
    static constexpr size_t kNowhere = static_cast<size_t>(-1);
    // A pair in contact: its key (the two ids, the lower first) and where the two volumes are in
    // volumes_, the lower id's first (kept up to date as volumes leave).
    struct Contact {
        uint64_t key;
        unsigned a, b;
    };
    static uint64_t Key(unsigned a, unsigned b);
    size_t IndexOf(unsigned id) const;
    TriggerVolume* Find(unsigned id) const;
    void Dispatch(unsigned selfId, unsigned otherId, Kind kind);
    // With both as found at generation `lookedUp`, from the self's component `from` on.
    void Dispatch(unsigned selfId, TriggerVolume* self, unsigned otherId, TriggerVolume* other, Kind kind,
                  size_t from, uint64_t lookedUp);
    void DispatchPair(uint64_t key, Kind kind);
    // OnTriggerStay on the components of both volumes of a pair found at the current generation.
    void StayPair(const Contact& contact);
    void Stay(size_t self, size_t other);
    void FetchListenersAhead(const Contact& contact) const;
    // A volume's values were written (by VolumeValue / VolumeVector).
    void NoteWritten(TriggerVolume& volume);

    // A registered volume with its world shape as last worked out and what it came from: the
    // node's world stamp and the volume's own values. Most volumes stand still from step to step.
    struct Entry {
        unsigned id = 0;
        TriggerVolume* volume = nullptr;
        const SceneObject* object = nullptr;
        const Scene* scene = nullptr;
        const SceneNode* node = nullptr;  // the volume's own, kept to be fetched ahead of its turn
        uint64_t stamp = 0;               // 0: not worked out yet
        int kind = 0;
        float radius = 0.0f;
        Vec3 size{0.0f}, center{0.0f};
        Shape shape;
        // The object's components that may hear a lasting contact (those not yet known to leave
        // OnTriggerStay empty) with their indices, as of the scene's structure epoch
        // `listenersOf` (0: to be looked for again). Most of an object's components leave it
        // empty, and a contact lasts for many steps. Kept in place, so a new contact allocates
        // nothing; an object with more of them than fit is told as in any other call.
        static constexpr unsigned char kTooMany = 0xff;
        std::array<Component*, 4> stayListeners{};
        std::array<unsigned char, 4> stayListenerAt{};
        unsigned char listenerCount = 0;
        uint64_t listenersOf = 0;
    };
    // What the search for pairs reads of every volume, kept apart from the entries so the search
    // runs through a small block of memory: where the volume is and how far it reaches.
    struct Spot {
        Vec3 c{0.0f};
        float r = 0.0f;
        bool finite = false;
        bool moved = false;  // in this step
    };
    // Works the entry's shape out again if anything it came from changed; true if it moved.
    bool Refresh(size_t at);
    // Keeps the box of the centres up to date as one volume's spot is replaced by another.
    void SpreadReplaced(const Spot& was, const Spot& now);
    // Whether the volume's own values are still those its entry's shape came from.
    static bool SameValues(const Entry& entry);
    // Whether every node any volume's place hangs on is known and made to note its writes: the
    // same parents as at the last walk of the chains, with the volumes that joined since then
    // still to be added.
    bool ChainsKnown() const;
    void NoteRefreshed();
    // The volumes whose shape may have changed since the last step, by index: those hanging on a
    // written node and those whose own values were written.
    void FindWritten();

    // The scene the volumes live in, while they all live in one (else nothing is known to stand).
    Scene* scene_ = nullptr;
    bool mixedScenes_ = false;
    // Each node of each volume's chain with the volume and its id, sorted by node, as of the
    // structure epoch at which the chains were last walked (walked: false before the first walk).
    // A volume that joins adds its chain, or takes its old one up again under its new id; the
    // chain of one that leaves is passed over by id (leftChains_ counts them until they are taken
    // out); a change of parents anywhere has them all walked again.
    struct Hung {
        const SceneNode* node;
        const TriggerVolume* volume;  // never read through: it may be gone
        unsigned id;
    };
    std::vector<Hung> hanging_;
    size_t leftChains_ = 0;
    uint64_t walkedStructure_ = 0;
    bool walked_ = false;
    std::vector<size_t> joined_;  // volumes registered since the last step, by index
    std::vector<size_t> unhung_;  // those of them whose chain is not in hanging_
    // Registered volumes whose own values were written since the last step.
    std::vector<TriggerVolume*> noted_;

    // Ordered by id, i.e. by when each volume was enabled, so event order is reproducible. Ids only
    // grow, so a new volume goes at the end. spots_ goes along, entry for entry.
    std::vector<Entry> volumes_;
    std::vector<Spot> spots_;
    // The volumes' spans along each axis (c - r and c + r), as the sweep reads them, entry for
    // entry: a volume that can meet nothing spans nothing (+inf to -inf).
    std::array<std::vector<float>, 3> spanLo_, spanHi_;
    std::vector<Contact> contacts_;  // sorted by key
    unsigned nextId_ = 0;
    // Counts every change to the set of volumes, so a lookup stays good while it holds.
    uint64_t generation_ = 0;
    // contacts_ is exactly what the last step found, among the volumes it had (less those that
    // left since), along sweepAxis_.
    bool contactsCurrent_ = false;
    int sweepAxis_ = -1;
    // The box of the finite volumes' centres, while spreadKnown_.
    Vec3 spreadLo_{0.0f}, spreadHi_{0.0f};
    bool spreadKnown_ = false;

    // Kept from step to step so a step in steady play allocates nothing.
    std::vector<size_t> written_;  // indices, from FindWritten
    std::vector<size_t> moved_;    // indices whose shape changed in this step, ascending
    std::vector<unsigned> order_;  // finite volumes by the start of their span, for the sweep
    std::vector<Contact> now_, exits_, enters_;
};

}  // namespace platform

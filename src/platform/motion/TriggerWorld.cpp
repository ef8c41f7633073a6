#include "platform/motion/TriggerWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <iterator>
#include <limits>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/TriggerVolume.h"

namespace platform {

namespace {

using Shape = TriggerWorld::Shape;

bool Contains(const std::vector<uint64_t>& sorted, uint64_t key) {
    return std::binary_search(sorted.begin(), sorted.end(), key);
}

Shape WorldShape(const TriggerVolume& v) {
    Shape s;
    s.sphere = v.shape == TriggerVolume::Shape::Sphere;
    v.WorldShape(s.c, s.r, s.axes, s.half);
    return s;
}

// Bit for bit, so a cached shape is only kept when working it out again would give the same.
template <typename T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameShape(const Shape& a, const Shape& b) {
    return a.sphere == b.sphere && Same(a.c, b.c) && Same(a.r, b.r) && Same(a.axes, b.axes) &&
           Same(a.half, b.half);
}

// Asks the memory for what Refresh reads of an entry, a few entries before it gets there. In the
// program the renderer runs between two steps and leaves the caches cold; the volumes and their
// nodes lie all over the heap, and fetched one after the other each step waits on every miss.
void FetchAhead(const TriggerVolume* v, const SceneNode* n) {
    const auto* volume = reinterpret_cast<const char*>(v);
    const auto* node = reinterpret_cast<const char*>(n);
    for (size_t at = 0; at < sizeof(TriggerVolume); at += 64) __builtin_prefetch(volume + at);
    for (size_t at = 0; at < sizeof(SceneNode); at += 64) __builtin_prefetch(node + at);
    // The object's parent pointer lies just before its node.
    __builtin_prefetch(node - 16);
}

// Whether the sweep along `axis` would look at the pair at all: their bounding spans meet there.
bool SpansMeet(const Shape& a, const Shape& b, int axis) {
    return b.c[axis] - b.r <= a.c[axis] + a.r && a.c[axis] - a.r <= b.c[axis] + b.r;
}

bool SphereBox(const Shape& sphere, const Shape& box) {
    const Vec3 d = sphere.c - box.c;
    Vec3 q = box.c;
    for (int i = 0; i < 3; ++i)
        q += box.axes[i] * std::clamp(glm::dot(d, box.axes[i]), -box.half[i], box.half[i]);
    const Vec3 gap = sphere.c - q;
    return glm::dot(gap, gap) <= sphere.r * sphere.r;
}

// Separating-axis test of two oriented boxes: the 3 + 3 face axes and the 9 edge cross products.
bool BoxBox(const Shape& a, const Shape& b) {
    const Vec3 t = b.c - a.c;
    auto separated = [&](const Vec3& axis) {
        const float len2 = glm::dot(axis, axis);
        if (len2 < 1e-10f) return false;  // parallel edges give no axis
        float ra = 0.0f;
        float rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            ra += a.half[i] * std::abs(glm::dot(a.axes[i], axis));
            rb += b.half[i] * std::abs(glm::dot(b.axes[i], axis));
        }
        return std::abs(glm::dot(t, axis)) > ra + rb;
    };
    for (int i = 0; i < 3; ++i) {
        if (separated(a.axes[i]) || separated(b.axes[i])) return false;
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (separated(glm::cross(a.axes[i], b.axes[j]))) return false;
        }
    }
    return true;
}

bool Overlap(const Shape& a, const Shape& b) {
    const Vec3 d = a.c - b.c;
    const float reach = a.r + b.r;
    if (glm::dot(d, d) > reach * reach) return false;  // bounding spheres apart
    if (a.sphere && b.sphere) return true;
    if (a.sphere) return SphereBox(a, b);
    if (b.sphere) return SphereBox(b, a);
    return BoxBox(a, b);
}

}  // namespace

uint64_t TriggerWorld::Key(unsigned a, unsigned b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

void TriggerWorld::Register(TriggerVolume& volume) {
    if (volume.id_ != 0) return;
    volume.id_ = ++nextId_;
    Entry entry;
    entry.id = volume.id_;
    entry.volume = &volume;
    entry.node = &volume.gameObject().node();
    volumes_.push_back(entry);
    Scene* scene = &volume.gameObject().scene();
    if (!scene_) scene_ = scene;
    if (scene_ != scene) mixedScenes_ = true;
    ++generation_;
    contactsCurrent_ = false;
    // The step's lists grow with the world, not during a play: a volume seldom touches more than
    // a couple of others at once.
    const size_t n = volumes_.size();
    if (items_.capacity() < n) items_.reserve(2 * n);
    if (moved_.capacity() < n) moved_.reserve(2 * n);
    for (std::vector<uint64_t>* pairs : {&now_, &exits_, &enters_, &contacts_}) {
        if (pairs->capacity() < 2 * n) pairs->reserve(4 * n);
    }
}

void TriggerWorld::Unregister(TriggerVolume& volume) {
    if (volume.id_ == 0) return;
    const unsigned id = volume.id_;
    volume.id_ = 0;
    auto it = std::lower_bound(volumes_.begin(), volumes_.end(), id,
                               [](const Entry& entry, unsigned key) { return entry.id < key; });
    if (it != volumes_.end() && it->id == id) volumes_.erase(it);
    if (volumes_.empty()) {
        scene_ = nullptr;
        mixedScenes_ = false;
    }
    ++generation_;
    contactsCurrent_ = false;
    // Its contacts end here, without exit events.
    std::erase_if(contacts_, [id](uint64_t key) {
        return static_cast<unsigned>(key >> 32) == id || static_cast<unsigned>(key & 0xffffffffu) == id;
    });
}

size_t TriggerWorld::VolumeCount() const {
    return volumes_.size();
}

bool TriggerWorld::InContact(const TriggerVolume& a, const TriggerVolume& b) const {
    return a.id_ != 0 && b.id_ != 0 && Contains(contacts_, Key(a.id_, b.id_));
}

TriggerVolume* TriggerWorld::Find(unsigned id) const {
    auto it = std::lower_bound(volumes_.begin(), volumes_.end(), id,
                               [](const Entry& entry, unsigned key) { return entry.id < key; });
    return it != volumes_.end() && it->id == id ? it->volume : nullptr;
}

void TriggerWorld::Dispatch(unsigned selfId, unsigned otherId, Kind kind) {
    Dispatch(selfId, Find(selfId), otherId, Find(otherId), kind);
}

void TriggerWorld::Dispatch(unsigned selfId, TriggerVolume* self, unsigned otherId, TriggerVolume* other,
                            Kind kind) {
    // Handlers may disable volumes, deactivate or destroy objects and add components: look both
    // volumes up again after any change to the set and stop as soon as either has left.
    uint64_t lookedUp = generation_;
    for (size_t i = 0;; ++i) {
        if (lookedUp != generation_) {
            lookedUp = generation_;
            self = Find(selfId);
            other = Find(otherId);
        }
        if (!self || !other) return;
        const auto& components = self->gameObject().components();
        if (i >= components.size()) return;
        Component& c = *components[i];
        switch (kind) {
            case Kind::Enter:
                c.OnTriggerEnter(*other);
                break;
            case Kind::Stay:
                if (!c.leavesTriggerStayEmpty()) c.OnTriggerStay(*other);
                break;
            case Kind::Exit:
                c.OnTriggerExit(*other);
                break;
        }
    }
}

void TriggerWorld::DispatchPair(uint64_t key, Kind kind) {
    const auto a = static_cast<unsigned>(key >> 32);
    const auto b = static_cast<unsigned>(key & 0xffffffffu);
    // Both are looked up once for the two calls, unless the first changes the set of volumes.
    const uint64_t lookedUp = generation_;
    TriggerVolume* first = Find(a);
    TriggerVolume* second = Find(b);
    Dispatch(a, first, b, second, kind);
    if (lookedUp == generation_) {
        Dispatch(b, second, a, first, kind);
    } else {
        Dispatch(b, a, kind);
    }
}

bool TriggerWorld::SameValues(const Entry& e) {
    const TriggerVolume& v = *e.volume;
    return e.kind == static_cast<int>(v.shape) && Same(e.radius, v.radius) && Same(e.size, v.size) &&
           Same(e.center, v.center);
}

bool TriggerWorld::ChainsKnown() const {
    return scene_ && !mixedScenes_ && seenGeneration_ == generation_ && seenGeneration_ != 0 &&
           seenStructure_ == scene_->structureEpoch() && countedGeneration_ == generation_ &&
           countedStructure_ == scene_->structureEpoch();
}

void TriggerWorld::NoteRefreshed() {
    if (!scene_ || mixedScenes_) return;
    // A node joins a volume's chain only with a new volume or a change of parents, so the chains
    // are walked again only then.
    if (countedGeneration_ != generation_ || countedStructure_ != scene_->structureEpoch()) {
        hanging_.clear();
        for (size_t i = 0; i < volumes_.size(); ++i) {
            for (const SceneObject* o = &volumes_[i].volume->gameObject(); o; o = o->parent()) {
                o->node().CountWrites();
                hanging_.emplace_back(&o->node(), i);
            }
        }
        countedGeneration_ = generation_;
        countedStructure_ = scene_->structureEpoch();
    }
    seenGeneration_ = generation_;
    seenStructure_ = scene_->structureEpoch();
    scene_->ForgetWrittenNodes();
}

bool TriggerWorld::Refresh(Entry& e) {
    const TriggerVolume& v = *e.volume;
    const uint64_t stamp = e.node->WorldStamp();
    if (e.stamp == stamp && SameValues(e)) return false;
    const int kind = static_cast<int>(v.shape);
    const bool first = e.stamp == 0;
    e.stamp = stamp;
    e.kind = kind;
    e.radius = v.radius;
    e.size = v.size;
    e.center = v.center;
    const Shape shape = WorldShape(v);
    if (!first && SameShape(shape, e.shape)) return false;
    e.shape = shape;
    // A volume with no finite place or size can meet nothing (and would upset the sweep).
    e.finite = std::isfinite(shape.r) && std::isfinite(shape.c.x) && std::isfinite(shape.c.y) &&
               std::isfinite(shape.c.z);
    return true;
}

void TriggerWorld::Step() {
    moved_.clear();
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    if (ChainsKnown()) {
        // Only the volumes hanging on a node written since the last step can have moved, or one
        // whose own values changed; the shapes of the rest are as they were.
        written_.assign(volumes_.size(), 0);
        for (const SceneNode* node : scene_->writtenNodes()) {
            for (const auto& [hung, i] : hanging_) {
                if (hung == node) written_[i] = 1;
            }
        }
        SceneNode::StillScope still;
        for (size_t i = 0; i < volumes_.size(); ++i) {
            Entry& e = volumes_[i];
            e.moved = (written_[i] != 0 || !SameValues(e)) && Refresh(e);
            if (e.moved) moved_.push_back(e.id);
            if (!e.finite) continue;
            lo = glm::min(lo, e.shape.c);
            hi = glm::max(hi, e.shape.c);
        }
    } else {
        // Nothing moves while the shapes are read, so shared parents are checked once.
        SceneNode::StillScope still;
        constexpr size_t kAhead = 6;
        for (size_t i = 0; i < std::min(kAhead, volumes_.size()); ++i)
            FetchAhead(volumes_[i].volume, volumes_[i].node);
        for (size_t i = 0; i < volumes_.size(); ++i) {
            if (i + kAhead < volumes_.size())
                FetchAhead(volumes_[i + kAhead].volume, volumes_[i + kAhead].node);
            Entry& e = volumes_[i];
            e.moved = Refresh(e);
            if (e.moved) moved_.push_back(e.id);
            if (!e.finite) continue;
            lo = glm::min(lo, e.shape.c);
            hi = glm::max(hi, e.shape.c);
        }
    }
    NoteRefreshed();

    const Vec3 spread = hi - lo;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    std::vector<uint64_t>& now = now_;
    now.clear();
    // With the same volumes on the same axis as the last step and only a few of them moved, the
    // pairs of volumes that stood still are as they were: only the moved ones are tested, against
    // everything, with the sweep's own span test so the outcome is the sweep's to the bit.
    constexpr size_t kFewMoved = 8;
    if (contactsCurrent_ && axis == sweepAxis_ && moved_.size() <= kFewMoved) {
        auto movedId = [this](unsigned id) { return std::binary_search(moved_.begin(), moved_.end(), id); };
        for (uint64_t key : contacts_) {
            if (!movedId(static_cast<unsigned>(key >> 32)) &&
                !movedId(static_cast<unsigned>(key & 0xffffffffu)))
                now.push_back(key);
        }
        for (const Entry& m : volumes_) {
            if (!m.moved || !m.finite) continue;
            for (const Entry& o : volumes_) {
                if (!o.finite || o.id == m.id || (o.moved && o.id < m.id)) continue;
                if (SpansMeet(m.shape, o.shape, axis) && Overlap(m.shape, o.shape))
                    now.push_back(Key(m.id, o.id));
            }
        }
    } else {
        std::vector<Item>& items = items_;
        items.clear();
        for (const Entry& e : volumes_) {
            if (e.finite) items.push_back(Item{e.id, e.shape});
        }
        // Sweep along the axis the volumes spread most over, on their bounding spheres: only volumes
        // whose spans meet there are tested, so most pairs of a long track are never looked at.
        std::sort(items.begin(), items.end(), [axis](const Item& a, const Item& b) {
            return a.shape.c[axis] - a.shape.r < b.shape.c[axis] - b.shape.r;
        });
        for (size_t i = 0; i < items.size(); ++i) {
            const float end = items[i].shape.c[axis] + items[i].shape.r;
            for (size_t j = i + 1; j < items.size() && items[j].shape.c[axis] - items[j].shape.r <= end;
                 ++j) {
                if (Overlap(items[i].shape, items[j].shape)) now.push_back(Key(items[i].id, items[j].id));
            }
        }
    }
    std::sort(now.begin(), now.end());

    std::vector<uint64_t>& exits = exits_;
    exits.clear();
    std::set_difference(contacts_.begin(), contacts_.end(), now.begin(), now.end(),
                        std::back_inserter(exits));
    std::vector<uint64_t>& enters = enters_;
    enters.clear();
    std::set_difference(now.begin(), now.end(), contacts_.begin(), contacts_.end(),
                        std::back_inserter(enters));
    contacts_.assign(now.begin(), now.end());
    contactsCurrent_ = true;
    sweepAxis_ = axis;

    // Leaving first, so a volume that moves from one target into the next ends held by the new one.
    // Handlers may leave the world or join it (which ends contacts, never adds any), so each pair is
    // looked up again before it is told.
    for (uint64_t key : exits) DispatchPair(key, Kind::Exit);
    for (uint64_t key : enters) {
        if (Contains(contacts_, key)) DispatchPair(key, Kind::Enter);
    }
    for (uint64_t key : now) {
        if (Contains(contacts_, key)) DispatchPair(key, Kind::Stay);
    }
}

}  // namespace platform

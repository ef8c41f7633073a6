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

template <typename Contact>
bool Contains(const std::vector<Contact>& sorted, uint64_t key) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                               [](const Contact& c, uint64_t k) { return c.key < k; });
    return it != sorted.end() && it->key == key;
}

template <typename Contact>
bool ByKey(const Contact& x, const Contact& y) {
    return x.key < y.key;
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
    volume.world_ = this;
    Entry entry;
    entry.id = volume.id_;
    entry.volume = &volume;
    entry.object = &volume.gameObject();
    entry.scene = &volume.gameObject().scene();
    entry.node = &volume.gameObject().node();
    volumes_.push_back(std::move(entry));
    ids_.push_back(volume.id_);
    spots_.emplace_back();
    for (int axis = 0; axis < 3; ++axis) {
        spanLo_[axis].push_back(std::numeric_limits<float>::infinity());
        spanHi_[axis].push_back(-std::numeric_limits<float>::infinity());
    }
    joined_.push_back(volumes_.size() - 1);
    Scene* scene = &volume.gameObject().scene();
    if (!scene_) scene_ = scene;
    if (scene_ != scene) mixedScenes_ = true;
    // A volume switched back on while nothing changed parents hangs where it hung before.
    bool hung = false;
    if (ChainsKnown()) {
        for (const SceneObject* o = &volume.gameObject(); o; o = o->parent()) {
            for (auto it = FirstHungOn(&o->node()); it != hanging_.end() && it->node == &o->node(); ++it) {
                if (it->volume != &volume) continue;
                it->id = volume.id_;
                hung = true;
            }
        }
    }
    if (!hung) unhung_.push_back(volumes_.size() - 1);
    ++generation_;
    // The step's lists grow with the world, not during a play: a volume seldom touches more than
    // a couple of others at once.
    const size_t n = volumes_.size();
    if (order_.capacity() < n) order_.reserve(2 * n);
    for (std::vector<size_t>* at : {&written_, &moved_, &joined_, &unhung_}) {
        if (at->capacity() < n) at->reserve(2 * n);
    }
    if (hanging_.capacity() < 8 * n) hanging_.reserve(16 * n);
    for (std::vector<Contact>* pairs : {&now_, &exits_, &enters_, &contacts_}) {
        if (pairs->capacity() < 2 * n) pairs->reserve(4 * n);
    }
    if (calls_.capacity() < 4 * n) calls_.reserve(8 * n);
}

void TriggerWorld::Unregister(TriggerVolume& volume) {
    if (volume.id_ == 0) return;
    const unsigned id = volume.id_;
    volume.id_ = 0;
    volume.world_ = nullptr;
    if (volume.noted_) {
        volume.noted_ = false;
        std::erase(noted_, &volume);
    }
    ++generation_;
    // Its contacts end here, without exit events.
    std::erase_if(contacts_, [id](const Contact& c) {
        return static_cast<unsigned>(c.key >> 32) == id || static_cast<unsigned>(c.key & 0xffffffffu) == id;
    });
    const size_t at = IndexOf(id);
    if (at == kNowhere) return;
    SpreadReplaced(spots_[at], Spot{});
    const auto gone = static_cast<std::ptrdiff_t>(at);
    volumes_.erase(volumes_.begin() + gone);
    ids_.erase(ids_.begin() + gone);
    spots_.erase(spots_.begin() + gone);
    for (int axis = 0; axis < 3; ++axis) {
        spanLo_[axis].erase(spanLo_[axis].begin() + gone);
        spanHi_[axis].erase(spanHi_[axis].begin() + gone);
    }
    // What is kept by index follows the entries down.
    auto follow = [at](auto& index) { index -= index > at ? 1 : 0; };
    for (Contact& c : contacts_) {
        follow(c.a);
        follow(c.b);
    }
    for (std::vector<size_t>* list : {&moved_, &joined_, &unhung_}) {
        std::erase(*list, at);
        for (size_t& i : *list) follow(i);
    }
    // Its chain is left to be passed over by id until there is more of that than of the rest.
    ++leftChains_;
    if (volumes_.empty()) {
        scene_ = nullptr;
        mixedScenes_ = false;
        walked_ = false;
    }
}

void TriggerWorld::NoteWritten(TriggerVolume& volume) {
    if (volume.noted_) return;
    volume.noted_ = true;
    noted_.push_back(&volume);
}

size_t TriggerWorld::VolumeCount() const {
    return volumes_.size();
}

bool TriggerWorld::InContact(const TriggerVolume& a, const TriggerVolume& b) const {
    return a.id_ != 0 && b.id_ != 0 && Contains(contacts_, Key(a.id_, b.id_));
}

size_t TriggerWorld::IndexOf(unsigned id) const {
    auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
    return it != ids_.end() && *it == id ? static_cast<size_t>(it - ids_.begin()) : kNowhere;
}

TriggerVolume* TriggerWorld::Find(unsigned id) const {
    const size_t at = IndexOf(id);
    return at != kNowhere ? volumes_[at].volume : nullptr;
}

void TriggerWorld::Dispatch(unsigned selfId, unsigned otherId, Kind kind) {
    Dispatch(selfId, Find(selfId), otherId, Find(otherId), kind, 0, generation_);
}

void TriggerWorld::Dispatch(unsigned selfId, TriggerVolume* self, unsigned otherId, TriggerVolume* other,
                            Kind kind, size_t from, uint64_t lookedUp) {
    // Handlers may disable volumes, deactivate or destroy objects and add components: look both
    // volumes up again after any change to the set and stop as soon as either has left.
    for (size_t i = from;; ++i) {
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
    Dispatch(a, first, b, second, kind, 0, lookedUp);
    if (lookedUp == generation_) {
        Dispatch(b, second, a, first, kind, 0, lookedUp);
    } else {
        Dispatch(b, a, kind);
    }
}

void TriggerWorld::StayPair(const Contact& contact) {
    const uint64_t lookedUp = generation_;
    Stay(contact.a, contact.b);
    if (lookedUp == generation_) {
        Stay(contact.b, contact.a);
    } else {
        Dispatch(static_cast<unsigned>(contact.key & 0xffffffffu), static_cast<unsigned>(contact.key >> 32),
                 Kind::Stay);
    }
}

size_t TriggerWorld::TellStays(const std::vector<Contact>& now, bool sameContacts) {
    if (!scene_ || mixedScenes_) return 0;
    const uint64_t found = generation_;
    const uint64_t epoch = scene_->structureEpoch();
    if (!sameContacts || callsGeneration_ != found || callsEpoch_ != epoch) {
        callsGeneration_ = 0;
        calls_.clear();
        for (size_t k = 0; k < now.size(); ++k) {
            for (const bool second : {false, true}) {
                const Entry& e = Listeners(second ? now[k].b : now[k].a, epoch);
                if (e.listenerCount == Entry::kTooMany) {
                    calls_.clear();
                    return 0;
                }
                const Entry& other = volumes_[second ? now[k].a : now[k].b];
                for (size_t l = 0; l < e.listenerCount; ++l) {
                    calls_.push_back(Call{e.stayListeners[l], other.volume, other.object,
                                          static_cast<unsigned>(k), e.stayListenerAt[l], second});
                }
            }
        }
        callsGeneration_ = found;
        callsEpoch_ = epoch;
    }
    for (size_t p = 0; p < calls_.size(); ++p) {
        // What the calls read lies all over the heap: ask for it a few calls ahead.
        constexpr size_t kAhead = 4;
        if (p + kAhead < calls_.size()) {
            const Call& ahead = calls_[p + kAhead];
            __builtin_prefetch(ahead.component);
            __builtin_prefetch(ahead.other);
            __builtin_prefetch(&ahead.otherObject->tag());
        }
        const Call& call = calls_[p];
        if (call.component->leavesTriggerStayEmpty()) continue;
        call.component->OnTriggerStay(*call.other);
        if (generation_ != found || scene_->structureEpoch() != epoch) {
            // The rest of this side, the other side if this was the first, and the rest of the
            // contacts are told as any other call is.
            callsGeneration_ = 0;
            const uint64_t key = now[call.contact].key;
            const auto a = static_cast<unsigned>(key >> 32);
            const auto b = static_cast<unsigned>(key & 0xffffffffu);
            const unsigned self = call.second ? b : a;
            const unsigned other = call.second ? a : b;
            Dispatch(self, Find(self), other, Find(other), Kind::Stay, call.at + size_t{1}, generation_);
            if (!call.second) Dispatch(b, a, Kind::Stay);
            return call.contact + 1;
        }
    }
    return now.size();
}

void TriggerWorld::FetchListenersAhead(const Contact& contact) const {
    for (const unsigned at : {contact.a, contact.b}) {
        const Entry& e = volumes_[at];
        if (e.listenerCount != 0 && e.listenerCount != Entry::kTooMany)
            __builtin_prefetch(e.stayListeners[0]);
        // The other's tag, as a handler most often asks for it first.
        __builtin_prefetch(e.volume);
        __builtin_prefetch(&e.object->tag());
    }
}

TriggerWorld::Entry& TriggerWorld::Listeners(size_t at, uint64_t epoch) {
    Entry& e = volumes_[at];
    if (e.listenersOf != epoch) {
        const auto& components = e.object->components();
        const size_t count = components.size();
        e.listenerCount = 0;
        for (size_t i = 0; i < count && e.listenerCount != Entry::kTooMany; ++i) {
            if (components[i]->leavesTriggerStayEmpty()) continue;
            if (e.listenerCount == e.stayListeners.size() || i >= Entry::kTooMany) {
                e.listenerCount = Entry::kTooMany;
            } else {
                e.stayListeners[e.listenerCount] = components[i].get();
                e.stayListenerAt[e.listenerCount++] = static_cast<unsigned char>(i);
            }
        }
        e.listenersOf = epoch;
    }
    return e;
}

void TriggerWorld::Stay(size_t self, size_t other) {
    // A component joins an object only with a change to its scene's structure.
    const Scene* scene = volumes_[self].scene;
    const uint64_t epoch = scene->structureEpoch();
    Entry& e = Listeners(self, epoch);
    if (e.listenerCount == 0) return;
    TriggerVolume* selfVolume = e.volume;
    TriggerVolume* otherVolume = volumes_[other].volume;
    const unsigned selfId = e.id;
    const unsigned otherId = volumes_[other].id;
    const uint64_t lookedUp = generation_;
    if (e.listenerCount == Entry::kTooMany) {
        Dispatch(selfId, selfVolume, otherId, otherVolume, Kind::Stay, 0, lookedUp);
        return;
    }
    // The rest of the components would be passed over one by one, as known to leave the call empty.
    for (size_t k = 0; k < e.listenerCount; ++k) {
        Component& c = *e.stayListeners[k];
        const size_t at = e.stayListenerAt[k];
        if (c.leavesTriggerStayEmpty()) continue;
        c.OnTriggerStay(*otherVolume);
        // After a change to the set of volumes (the entry may be gone) or to the object's
        // components, the rest is told as any other call is.
        if (generation_ != lookedUp || scene->structureEpoch() != epoch) {
            Dispatch(selfId, selfVolume, otherId, otherVolume, Kind::Stay, at + 1, lookedUp);
            return;
        }
        if (c.leavesTriggerStayEmpty()) e.listenersOf = 0;
    }
}

bool TriggerWorld::SameValues(const Entry& e) {
    const TriggerVolume& v = *e.volume;
    return e.kind == static_cast<int>(v.shape.value()) && Same(e.radius, v.radius.value()) &&
           Same(e.size, v.size.value()) && Same(e.center, v.center.value());
}

bool TriggerWorld::ChainsKnown() const {
    return scene_ && !mixedScenes_ && walked_ && walkedStructure_ == scene_->structureEpoch();
}

void TriggerWorld::NoteRefreshed() {
    for (TriggerVolume* v : noted_) v->noted_ = false;
    noted_.clear();
    joined_.clear();
    if (!scene_ || mixedScenes_) {
        unhung_.clear();
        return;
    }
    auto byNode = [](const Hung& x, const Hung& y) { return std::less<const SceneNode*>()(x.node, y.node); };
    // A node joins a volume's chain only with a new volume or a change of parents, so all the
    // chains are walked again only after the latter.
    if (!walked_ || walkedStructure_ != scene_->structureEpoch()) {
        hanging_.clear();
        for (size_t i = 0; i < volumes_.size(); ++i) {
            for (const SceneObject* o = volumes_[i].object; o; o = o->parent()) {
                o->node().CountWrites();
                hanging_.push_back(Hung{&o->node(), volumes_[i].volume, volumes_[i].id});
            }
        }
        std::sort(hanging_.begin(), hanging_.end(), byNode);
        leftChains_ = 0;
        walked_ = true;
        walkedStructure_ = scene_->structureEpoch();
    } else {
        if (leftChains_ > volumes_.size()) {
            std::erase_if(hanging_, [this](const Hung& hung) { return IndexOf(hung.id) == kNowhere; });
            leftChains_ = 0;
        }
        // Each new node in its place: a few at a time, and a merge would take a buffer from the heap.
        for (size_t i : unhung_) {
            for (const SceneObject* o = volumes_[i].object; o; o = o->parent()) {
                o->node().CountWrites();
                const Hung hung{&o->node(), volumes_[i].volume, volumes_[i].id};
                hanging_.insert(std::upper_bound(hanging_.begin(), hanging_.end(), hung, byNode), hung);
            }
        }
    }
    unhung_.clear();
    scene_->ForgetWrittenNodes();
}

std::vector<TriggerWorld::Hung>::iterator TriggerWorld::FirstHungOn(const SceneNode* node) {
    return std::lower_bound(hanging_.begin(), hanging_.end(), node, [](const Hung& hung, const SceneNode* n) {
        return std::less<const SceneNode*>()(hung.node, n);
    });
}

void TriggerWorld::FindWritten() {
    written_.clear();
    for (const SceneNode* node : scene_->writtenNodes()) {
        for (auto it = FirstHungOn(node); it != hanging_.end() && it->node == node; ++it) {
            const size_t at = IndexOf(it->id);
            if (at != kNowhere) written_.push_back(at);
        }
    }
    for (const TriggerVolume* v : noted_) {
        const size_t at = IndexOf(v->id_);
        if (at != kNowhere) written_.push_back(at);
    }
    written_.insert(written_.end(), joined_.begin(), joined_.end());
    if (written_.size() > 1) {
        std::sort(written_.begin(), written_.end());
        written_.erase(std::unique(written_.begin(), written_.end()), written_.end());
    }
}

bool TriggerWorld::Refresh(size_t at) {
    Entry& e = volumes_[at];
    const TriggerVolume& v = *e.volume;
    const uint64_t stamp = e.node->WorldStamp();
    if (e.stamp == stamp && SameValues(e)) return false;
    const int kind = static_cast<int>(v.shape.value());
    const bool first = e.stamp == 0;
    e.stamp = stamp;
    e.kind = kind;
    e.radius = v.radius;
    e.size = v.size;
    e.center = v.center;
    const Shape shape = WorldShape(v);
    if (!first && SameShape(shape, e.shape)) return false;
    e.shape = shape;
    Spot& spot = spots_[at];
    spot.c = shape.c;
    spot.r = shape.r;
    // A volume with no finite place or size can meet nothing (and would upset the sweep).
    spot.finite = std::isfinite(shape.r) && std::isfinite(shape.c.x) && std::isfinite(shape.c.y) &&
                  std::isfinite(shape.c.z);
    for (int axis = 0; axis < 3; ++axis) {
        spanLo_[axis][at] = spot.finite ? spot.c[axis] - spot.r : std::numeric_limits<float>::infinity();
        spanHi_[axis][at] = spot.finite ? spot.c[axis] + spot.r : -std::numeric_limits<float>::infinity();
    }
    return true;
}

void TriggerWorld::SpreadReplaced(const Spot& was, const Spot& now) {
    if (!spreadKnown_) return;
    for (int axis = 0; axis < 3; ++axis) {
        // A centre on or past an edge moves it there; one that held an edge and left it leaves
        // the edge unknown (another may hold it too).
        if (now.finite && now.c[axis] <= spreadLo_[axis]) {
            spreadLo_[axis] = now.c[axis];
        } else if (was.finite && was.c[axis] == spreadLo_[axis]) {
            spreadKnown_ = false;
        }
        if (now.finite && now.c[axis] >= spreadHi_[axis]) {
            spreadHi_[axis] = now.c[axis];
        } else if (was.finite && was.c[axis] == spreadHi_[axis]) {
            spreadKnown_ = false;
        }
    }
}

void TriggerWorld::Step() {
    const bool known = ChainsKnown();
    for (size_t i : moved_) spots_[i].moved = false;
    moved_.clear();
    if (known) {
        // Only the volumes hanging on a node written since the last step can have moved, or one
        // whose own values were written, or one that joined; the shapes of the rest are as they
        // were.
        FindWritten();
        for (size_t i : written_) {
            const Spot was = spots_[i];
            if (Refresh(i)) {
                spots_[i].moved = true;
                moved_.push_back(i);
                SpreadReplaced(was, spots_[i]);
            }
        }
    } else {
        constexpr size_t kAhead = 6;
        for (size_t i = 0; i < std::min(kAhead, volumes_.size()); ++i)
            FetchAhead(volumes_[i].volume, volumes_[i].node);
        for (size_t i = 0; i < volumes_.size(); ++i) {
            if (i + kAhead < volumes_.size())
                FetchAhead(volumes_[i + kAhead].volume, volumes_[i + kAhead].node);
            if (Refresh(i)) {
                spots_[i].moved = true;
                moved_.push_back(i);
            }
        }
        if (!moved_.empty()) spreadKnown_ = false;
    }
    NoteRefreshed();

    if (!spreadKnown_) {
        Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (const Spot& spot : spots_) {
            if (!spot.finite) continue;
            lo = glm::min(lo, spot.c);
            hi = glm::max(hi, spot.c);
        }
        spreadLo_ = lo;
        spreadHi_ = hi;
        spreadKnown_ = true;
    }
    const Vec3 spread = spreadHi_ - spreadLo_;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const float* spanLo = spanLo_[axis].data();
    const float* spanHi = spanHi_[axis].data();
    auto contact = [this](size_t i, size_t j) {
        if (i > j) std::swap(i, j);
        return Contact{Key(volumes_[i].id, volumes_[j].id), static_cast<unsigned>(i),
                       static_cast<unsigned>(j)};
    };
    std::vector<Contact>& now = now_;
    now.clear();
    // With the same axis as the last step and only a few volumes moved or joined, the pairs of
    // volumes that stood still are as they were: only the moved ones are tested, against
    // everything, with the sweep's own span test so the outcome is the sweep's to the bit.
    constexpr size_t kFewMoved = 8;
    if (contactsCurrent_ && axis == sweepAxis_ && moved_.size() <= kFewMoved) {
        const Spot* spots = spots_.data();
        const size_t n = spots_.size();
        if (moved_.empty()) {
            now.assign(contacts_.begin(), contacts_.end());
        } else {
            for (const Contact& c : contacts_) {
                if (!spots[c.a].moved && !spots[c.b].moved) now.push_back(c);
            }
        }
        const size_t kept = now.size();
        for (size_t m : moved_) {
            const float lo = spanLo[m], hi = spanHi[m];
            if (!spots[m].finite) continue;
            for (size_t j = 0; j < n; ++j) {
                if (!(spanLo[j] <= hi && lo <= spanHi[j]) || j == m || (spots[j].moved && j < m)) continue;
                if (Overlap(volumes_[m].shape, volumes_[j].shape)) now.push_back(contact(m, j));
            }
        }
        // The kept ones are in order already; each of the few new ones is moved to its place (a
        // merge would take a buffer from the heap).
        for (auto it = now.begin() + static_cast<std::ptrdiff_t>(kept); it != now.end(); ++it)
            std::rotate(std::upper_bound(now.begin(), it, *it, ByKey<Contact>), it, it + 1);
    } else {
        std::vector<unsigned>& order = order_;
        order.clear();
        for (size_t i = 0; i < spots_.size(); ++i) {
            if (spots_[i].finite) order.push_back(static_cast<unsigned>(i));
        }
        // Sweep along the axis the volumes spread most over, on their bounding spheres: only volumes
        // whose spans meet there are tested, so most pairs of a long track are never looked at.
        std::sort(order.begin(), order.end(),
                  [spanLo](unsigned a, unsigned b) { return spanLo[a] < spanLo[b]; });
        for (size_t x = 0; x < order.size(); ++x) {
            const float end = spanHi[order[x]];
            for (size_t y = x + 1; y < order.size() && spanLo[order[y]] <= end; ++y) {
                if (Overlap(volumes_[order[x]].shape, volumes_[order[y]].shape))
                    now.push_back(contact(order[x], order[y]));
            }
        }
        std::sort(now.begin(), now.end(), ByKey<Contact>);
    }

    std::vector<Contact>& exits = exits_;
    std::vector<Contact>& enters = enters_;
    exits.clear();
    enters.clear();
    const bool same = now.size() == contacts_.size() &&
                      std::equal(now.begin(), now.end(), contacts_.begin(),
                                 [](const Contact& x, const Contact& y) { return x.key == y.key; });
    if (!same) {
        std::set_difference(contacts_.begin(), contacts_.end(), now.begin(), now.end(),
                            std::back_inserter(exits), ByKey<Contact>);
        std::set_difference(now.begin(), now.end(), contacts_.begin(), contacts_.end(),
                            std::back_inserter(enters), ByKey<Contact>);
    }
    contacts_.assign(now.begin(), now.end());
    contactsCurrent_ = true;
    sweepAxis_ = axis;

    // Leaving first, so a volume that moves from one target into the next ends held by the new one.
    // Handlers may leave the world or join it (which ends contacts, never adds any), so each pair is
    // looked up again before it is told, once the set of volumes has changed.
    const uint64_t found = generation_;
    for (const Contact& c : exits) DispatchPair(c.key, Kind::Exit);
    for (const Contact& c : enters) {
        if (Contains(contacts_, c.key)) DispatchPair(c.key, Kind::Enter);
    }
    for (size_t k = generation_ == found ? TellStays(now, same) : 0; k < now.size(); ++k) {
        const Contact& c = now[k];
        if (generation_ == found) {
            // What the calls read lies all over the heap: ask for the next pairs' ahead of them.
            constexpr size_t kAhead = 2;
            if (k + kAhead < now.size()) FetchListenersAhead(now[k + kAhead]);
            StayPair(c);
        } else if (Contains(contacts_, c.key)) {
            DispatchPair(c.key, Kind::Stay);
        }
    }
}

}  // namespace platform

#include "platform/core/Scene.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>

namespace platform {

namespace {

std::atomic<uint64_t> lastEpoch{0};

}  // namespace

Scene::Scene(Services services)
    : services_(services), structureEpoch_(++lastEpoch), writtenList_(++lastEpoch) {}

void Scene::NoteStructureChange() {
    structureEpoch_ = ++lastEpoch;
}

void Scene::NotePlacementWrite(const SceneNode& node, uint64_t& listedIn) {
    if (listedIn == writtenList_) return;
    listedIn = writtenList_;
    writtenNodes_.push_back(&node);
}

void Scene::ForgetWrittenNodes() {
    writtenNodes_.clear();
    writtenList_ = ++lastEpoch;
}

Scene::~Scene() {
    // Newest roots first: later objects were built on top of earlier ones.
    while (!roots_.empty()) roots_.pop_back();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name), parent);
    SceneObject& ref = *object;
    (parent ? parent->children_ : roots_).push_back(std::move(object));
    return ref;
}

void Scene::DestroyObject(SceneObject& object) {
    if (object.parent()) {
        object.parent()->DestroyChild(object);
        return;
    }
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == roots_.end()) return;
    std::unique_ptr<SceneObject> doomed = std::move(*it);
    roots_.erase(it);
}

SceneObject* Scene::Find(const std::string& name) const {
    for (const auto& root : roots_) {
        if (root->name() == name) return root.get();
        if (auto* found = root->FindChild(name)) return found;
    }
    return nullptr;
}

namespace {

// What a component needs for each phase to be passed over: the flags that, all present, say a call
// would do nothing.
constexpr unsigned char kSkipWhen[] = {
    8,      // start: started
    8 | 1,  // update: started, and its Update is empty
    8 | 2,  // fixed update
    8 | 4,  // late update
};

// For each value of a component's flags, the phases (one bit each) whose walks would call it.
constexpr std::array<unsigned char, 32> DuePhases() {
    std::array<unsigned char, 32> due{};
    for (unsigned flags = 0; flags < due.size(); ++flags) {
        for (unsigned p = 0; p < std::size(kSkipWhen); ++p) {
            if ((flags & 16) == 0 && (flags & kSkipWhen[p]) != kSkipWhen[p]) due[flags] |= 1u << p;
        }
    }
    return due;
}
constexpr std::array<unsigned char, 32> kDuePhases = DuePhases();

}  // namespace

void Scene::SetFlags(size_t i, unsigned char flags) {
    // Runs after every component call, which mostly leaves its flags as they were.
    if (walkFlags_[i] != flags) WriteFlags(i, flags);
}

void Scene::WriteFlags(size_t i, unsigned char flags) {
    static_assert(kStarted == 8 && kDormant == 16 && Component::kEmptyUpdate == 1 &&
                  Component::kEmptyFixedUpdate == 2 && Component::kEmptyLateUpdate == 4);
    walkFlags_[i] = flags;
    const uint64_t bit = uint64_t{1} << (i % 64);
    const unsigned due = kDuePhases[flags];
    for (int p = 0; p < kPhaseCount; ++p) {
        uint64_t& word = due_[p][i / 64];
        const bool was = (word & bit) != 0, now = (due >> p & 1u) != 0;
        if (was == now) continue;
        word ^= bit;
        const uint64_t wordBit = uint64_t{1} << (i / 64 % 64);
        uint64_t& words = dueWords_[p][i / 64 / 64];
        words = word != 0 ? (words | wordBit) : (words & ~wordBit);
        if (now) {
            ++dueCount_[p];
        } else {
            --dueCount_[p];
        }
    }
}

void Scene::RebuildDue() {
    const size_t words = (components_.size() + 63) / 64;
    for (auto& bits : due_) bits.assign(words, 0);
    for (auto& bits : dueWords_) bits.assign((words + 63) / 64, 0);
    for (auto& count : dueCount_) count = 0;
    for (size_t i = 0; i < walkFlags_.size(); ++i) WriteFlags(i, walkFlags_[i]);
}

void Scene::Register(Component* c) {
    NoteStructureChange();
    if (drawsNothing_ && c->onlyMovesPictures()) {
        c->emptyPhases_ |=
            Component::kEmptyUpdate | Component::kEmptyFixedUpdate | Component::kEmptyLateUpdate;
    }
    c->slot_ = components_.size();
    components_.push_back(c);
    walkFlags_.push_back(0);
    if (due_[0].size() * 64 < components_.size()) {
        for (auto& bits : due_) bits.push_back(0);
        if (dueWords_[0].size() * 64 < due_[0].size()) {
            for (auto& bits : dueWords_) bits.push_back(0);
        }
    }
    WriteFlags(c->slot_, c->isActiveAndEnabled() ? 0 : kDormant);
}

void Scene::Unregister(Component* c) {
    NoteStructureChange();
    const size_t i = c->slot_;
    if (i >= components_.size() || components_[i] != c) return;
    // Closed up by the next walk, once for all the components that left: an object destroyed
    // mid-play takes several with it, and each close-up renumbers the whole scene.
    components_[i] = nullptr;
    SetFlags(i, kDormant);
    holes_ = true;
}

void Scene::NoteActivity(const Component& c) {
    const size_t i = c.slot_;
    if (i >= components_.size() || components_[i] != &c) return;
    if (c.isActiveAndEnabled()) {
        SetFlags(i, walkFlags_[i] & static_cast<unsigned char>(~kDormant));
    } else {
        SetFlags(i, walkFlags_[i] | kDormant);
    }
}

void Scene::NoteUpdateIdle(const Component& c, unsigned char phase) {
    const size_t i = c.slot_;
    if (i >= components_.size() || components_[i] != &c) return;
    const auto idle = static_cast<unsigned char>(c.emptyPhases_ & phase);
    SetFlags(i, static_cast<unsigned char>((walkFlags_[i] & ~phase) | idle));
}

void Scene::Compact() {
    if (walking_ > 0 || !holes_) return;
    holes_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < components_.size(); ++i) {
        if (!components_[i]) continue;
        components_[i]->slot_ = kept;
        components_[kept] = components_[i];
        walkFlags_[kept] = walkFlags_[i];
        ++kept;
    }
    components_.resize(kept);
    walkFlags_.resize(kept);
    RebuildDue();
}

namespace {

// The bits at or below bit b.
uint64_t BitsUpTo(int b) {
    return b == 63 ? ~uint64_t{0} : (uint64_t{2} << b) - 1;
}

}  // namespace

// The due components of one word of the walk, in slot order. A call may change any component's
// bits, so the word is read again after every call.
template <typename Fn>
void Scene::WalkWord(Phase phase, size_t w, size_t count, Fn& fn) {
    uint64_t passed = 0;  // the bits of this word at or below the last slot called
    for (;;) {
        const uint64_t word = due_[phase][w] & ~passed;
        if (word == 0) return;
        const int b = std::countr_zero(word);
        const size_t i = w * 64 + static_cast<size_t>(b);
        if (i >= count || i >= components_.size()) return;
        passed = BitsUpTo(b);
        Component* c = components_[i];
        if (!c) continue;
        fn(*c);
        // The call may have destroyed the component (its slot is then null).
        if (components_[i] == c) {
            SetFlags(i, walkFlags_[i] |
                            static_cast<unsigned char>((c->started_ ? kStarted : 0) | c->emptyPhases_));
        }
    }
}

// Calls fn on every component active and enabled when the walk reaches it, except those whose
// flags already say the phase would do nothing for them (started, and the phase empty). After each
// call the component's learnt flags are kept beside it. As before, a slot is judged when the walk
// reaches it.
template <typename Fn>
void Scene::ForEachDue(Phase phase, Fn fn) {
    if (dueCount_[phase] == 0) {  // most frames start nothing
        Compact();
        return;
    }
    ++walking_;
    const size_t count = components_.size();
    const size_t words = (count + 63) / 64;
    // The few due components lie all over the heap, and between frames the rest of the step has
    // been through the caches: all of them are fetched before the first is called.
    for (size_t s = 0; s < dueWords_[phase].size(); ++s) {
        for (uint64_t live = dueWords_[phase][s]; live != 0; live &= live - 1) {
            const size_t w = s * 64 + static_cast<size_t>(std::countr_zero(live));
            for (uint64_t bits = due_[phase][w]; bits != 0; bits &= bits - 1) {
                const auto* bytes = reinterpret_cast<const char*>(
                    components_[w * 64 + static_cast<size_t>(std::countr_zero(bits))]);
                __builtin_prefetch(bytes);
                __builtin_prefetch(bytes + 64);
            }
        }
    }
    // Word by word as the summary shows them, so the many words with nothing due cost nothing.
    for (size_t s = 0; s * 64 < words; ++s) {
        uint64_t passedWords = 0;  // the summary's bits at or below the last word walked
        for (;;) {
            const uint64_t live = s < dueWords_[phase].size() ? dueWords_[phase][s] & ~passedWords : 0;
            if (live == 0) break;
            const int wb = std::countr_zero(live);
            const size_t w = s * 64 + static_cast<size_t>(wb);
            if (w >= words) break;
            passedWords = BitsUpTo(wb);
            WalkWord(phase, w, count, fn);
        }
    }
    --walking_;
    Compact();
}

void Scene::RunStarts() {
    ForEachDue(kStartPhase, [](Component& c) {
        if (!c.started_) {
            c.started_ = true;
            c.Start();
        }
    });
}

void Scene::RunUpdate() {
    ForEachDue(kUpdatePhase, [](Component& c) {
        if (!c.started_) {
            c.started_ = true;
            c.Start();
        }
        c.Update();
    });
}

void Scene::RunFixedUpdate() {
    ForEachDue(kFixedPhase, [](Component& c) {
        if (c.started_) c.FixedUpdate();
    });
}

void Scene::RunLateUpdate() {
    ForEachDue(kLatePhase, [](Component& c) {
        if (c.started_) c.LateUpdate();
    });
}

size_t Scene::ComponentCount() const {
    return static_cast<size_t>(
        std::count_if(components_.begin(), components_.end(), [](auto* c) { return c; }));
}

}  // namespace platform

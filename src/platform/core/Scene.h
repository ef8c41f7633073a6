#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"

namespace platform {

// The root of the object tree and the registry the frame loop walks. Components are called in the
// order they were added, which is the order the composition root builds them.
class Scene {
public:
    explicit Scene(Services services = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Services& services() { return services_; }
    const Services& services() const { return services_; }

    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    void DestroyObject(SceneObject& object);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    // First object with this name anywhere in the tree, active or not; nullptr if none.
    SceneObject* Find(const std::string& name) const;

    // Frame phases, called by the frame loop in this order. Each walks the components that are
    // active and enabled when it reaches them; components added during a phase join the next one.
    void RunStarts();
    void RunUpdate();
    void RunFixedUpdate();
    void RunLateUpdate();

    // A scene nobody looks at (the balance simulator's): components that only move pictures join
    // with every frame phase marked empty, so the walks never call them. Set before building.
    void SetDrawsNothing(bool drawsNothing) { drawsNothing_ = drawsNothing; }
    bool drawsNothing() const { return drawsNothing_; }

    size_t ComponentCount() const;
    // Changes whenever a component joins or leaves the scene or an object changes parent, so a
    // system can keep what it found by walking the tree until then. No two scenes of a process
    // ever share a value, so a scene made where an old one stood is not taken for it.
    uint64_t structureEpoch() const { return structureEpoch_; }
    // The nodes asked to count their writes (SceneNode::CountWrites) whose placement was written
    // since ForgetWrittenNodes, each once. While the structure epoch stays, no other such node's
    // world matrix has changed. The list is only to be compared against, never followed: a node
    // in it may since have been destroyed (which changes the structure epoch).
    const std::vector<const SceneNode*>& writtenNodes() const { return writtenNodes_; }
    void ForgetWrittenNodes();
    // Changes whenever the activity in the hierarchy of an object asked to be watched
    // (SceneObject::WatchActivity) changes or a component reports a change of its standing that
    // others filter by (NoteStandingChange), so a reader that picked objects out by either can keep
    // its pick until then.
    uint64_t standingCount() const { return standingCount_; }
    void NoteStandingChange() { ++standingCount_; }
    // Changes whenever the placement of a node asked to be watched (SceneNode::WatchWrites) is
    // written: a reader that keeps world positions watches their nodes and all above them.
    uint64_t watchedWrites() const { return watchedWrites_; }

private:
    friend class SceneObject;
    friend class Component;
    void Register(Component* c);
    void Unregister(Component* c);
    // Keeps the component's dormant flag in step with its enabled flag and its object's activity.
    void NoteActivity(const Component& c);
    // Takes the component's idle Update or LateUpdate (Component::SetUpdateIdle) into its flags.
    void NoteUpdateIdle(const Component& c, unsigned char phase);
    void Compact();
    enum Phase { kStartPhase, kUpdatePhase, kFixedPhase, kLatePhase, kPhaseCount };
    template <typename Fn>
    void ForEachDue(Phase phase, Fn fn);
    template <typename Fn>
    void WalkWord(Phase phase, size_t w, size_t count, Fn& fn);
    void SetFlags(size_t i, unsigned char flags);
    // SetFlags even where the flags seem unchanged: for a slot whose bits are not yet in step.
    void WriteFlags(size_t i, unsigned char flags);
    void RebuildDue();

    Services services_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> components_;  // null where one was removed mid-walk
    // Beside each component: kStarted once it has started, and the phases its class leaves empty
    // (learnt the first time each ran), so a walk skips those without touching the component.
    std::vector<unsigned char> walkFlags_;
    static constexpr unsigned char kStarted = 8;
    // Not active and enabled (or removed): a walk passes over it without touching the component,
    // so most of a scene of pooled, inactive objects costs a byte each per walk.
    static constexpr unsigned char kDormant = 16;
    // One bit per component and phase, set while a walk of that phase would call it: a walk jumps
    // from set bit to set bit instead of passing over every slot of a mostly dormant scene.
    std::vector<uint64_t> due_[kPhaseCount];
    // Above them, one bit per word of due_ that has any bit set, and the count of set bits.
    std::vector<uint64_t> dueWords_[kPhaseCount];
    size_t dueCount_[kPhaseCount] = {};
    bool holes_ = false;  // a slot was nulled since the last compaction
    int walking_ = 0;
    bool drawsNothing_ = false;
    void NoteStructureChange();
    uint64_t structureEpoch_;
    friend class SceneNode;
    // `listedIn` is the node's own note of the list it last joined.
    void NotePlacementWrite(const SceneNode& node, uint64_t& listedIn);
    std::vector<const SceneNode*> writtenNodes_;
    uint64_t writtenList_;  // numbered as the epochs, so a node's note of 0 never matches
    uint64_t standingCount_ = 0;
    uint64_t watchedWrites_ = 0;
};

}  // namespace platform

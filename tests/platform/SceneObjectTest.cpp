/*
 * Checks how a scene calls its components and places its nodes, by calling the scene's phases
 * directly instead of going through a frame loop. Probe components log or count their callbacks
 * while objects are switched on and off, moved to other parents and destroyed, some of it in the
 * middle of a walk. For placement, world matrices read from the nodes are compared with products
 * worked out afresh from the local matrices. Counters and logs run on from one step to the next
 * unless cleared, so the order of the steps is part of what is expected.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_access.hpp>
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace {

// Holds the log by reference, so the vector must outlive the component; the test declares it
// before the scene for that reason.
struct Recorder : platform::Component {
    explicit Recorder(std::vector<std::string>& log, std::string id) : log(log), id(std::move(id)) {}
    void Awake() override { log.push_back(id + ":Awake"); }
    void OnEnable() override { log.push_back(id + ":OnEnable"); }
    void Start() override { log.push_back(id + ":Start"); }
    void Update() override { log.push_back(id + ":Update"); }
    void OnDisable() override { log.push_back(id + ":OnDisable"); }
    void OnDestroy() override { log.push_back(id + ":OnDestroy"); }
    std::vector<std::string>& log;
    std::string id;
};

TEST(SceneObject, LifecycleFollowsHierarchyActivity) {
    std::vector<std::string> log;
    platform::Scene scene;
    auto& parent = scene.CreateObject("parent");
    parent.SetActive(false);
    auto& child = parent.CreateChild("child");
    child.AddComponent<Recorder>(log, "c");
    EXPECT_TRUE(log.empty()) << "an object under an inactive parent must not wake";

    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    scene.RunUpdate();
    scene.RunUpdate();
    // RunUpdate starts a component itself just before its first Update; the second walk only
    // updates it.
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:Update"}));

    log.clear();
    parent.SetActive(false);
    scene.RunUpdate();
    parent.SetActive(true);
    // The walk in between leaves no entry, because the component is inactive. Switching the parent
    // on again repeats OnEnable but neither Awake nor, later, a second Start.
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "c:OnEnable"}));

    log.clear();
    scene.DestroyObject(parent);
    // Destroying the parent takes the child with it. An active component is disabled before it is
    // destroyed, and the count drops at once, without waiting for another walk.
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "c:OnDestroy"}));
    EXPECT_EQ(scene.ComponentCount(), 0u);
}

TEST(SceneObject, WorldPositionComposesParentPlacement) {
    platform::Scene scene;
    auto& parent = scene.CreateObject("parent");
    parent.node().localPosition = {0.0f, 100.0f, -1000.0f};
    parent.node().localScale = {2.0f, 2.0f, 2.0f};
    auto& child = parent.CreateChild("child");
    child.node().localPosition = {1.0f, 0.0f, 5.0f};
    // The parent's scale applies before its position: (1, 0, 5) x 2 = (2, 0, 10), then plus (0,
    // 100, -1000) gives (2, 100, -990).
    const platform::Vec3 p = child.node().position();
    EXPECT_FLOAT_EQ(p.x, 2.0f);
    EXPECT_FLOAT_EQ(p.y, 100.0f);
    EXPECT_FLOAT_EQ(p.z, -990.0f);
    // Setting a world position solves for the local one, undoing the parent's offset and scale: (0
    // - 100) / 2 = -50.
    child.node().SetPosition({0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(child.node().localPosition.y, -50.0f);
}

// What one component does to others during a walk shows at once: a walk calls exactly those that
// are active and enabled when it reaches them.
TEST(SceneObject, WalkSeesActivityChangedDuringIt) {
    struct Hook : platform::Component {
        std::function<void()> onUpdate;
        int updates = 0;
        void Update() override {
            ++updates;
            if (onUpdate) onUpdate();
        }
    };
    platform::Scene scene;
    // Created first so that it is reached first: its callback changes the others before the same
    // walk gets to them.
    auto& first = scene.CreateObject("first").AddComponent<Hook>();
    // Pooled objects between them, so what changes lies further on in the walk than its first stretch.
    auto& pool = scene.CreateObject("pool");
    for (int i = 0; i < 150; ++i) pool.CreateChild("pooled").AddComponent<Hook>();
    pool.SetActive(false);
    auto& box = scene.CreateObject("box");
    auto& inBox = box.CreateChild("inBox").AddComponent<Hook>();
    auto& disabled = scene.CreateObject("disabled").AddComponent<Hook>();
    auto& moved = scene.CreateObject("moved").AddComponent<Hook>();
    auto& closed = scene.CreateObject("closed");
    closed.SetActive(false);
    disabled.SetEnabled(false);

    struct Case {
        const char* what;
        std::function<void()> act;
        // Running totals, not counts per walk, so a row depends on the rows before it. In the
        // second row inBox stays at 1 because its parent closes before the walk reaches it; in the
        // third it reaches 2 in the very walk that reopens the parent.
        int first, inBox, disabled, moved;  // updates each has after the walk
    };
    const Case cases[] = {
        {"nothing changes", [] {}, 1, 1, 0, 1},
        {"parent closed by an earlier component", [&] { box.SetActive(false); }, 2, 1, 0, 2},
        {"parent opened again", [&] { box.SetActive(true); }, 3, 2, 0, 3},
        {"one enabled", [&] { disabled.SetEnabled(true); }, 4, 3, 1, 4},
        {"moved under a closed parent", [&] { moved.gameObject().SetParent(&closed); }, 5, 4, 2, 4},
        {"the closed parent opened", [&] { closed.SetActive(true); }, 6, 5, 3, 5},
        {"the child closed itself, the parent stays", [&] { inBox.gameObject().SetActive(false); }, 7, 5, 4,
         6},
        {"the closed child under a reopened parent",
         [&] {
             // Reopening a parent does not reopen a child that was switched off itself, so inBox
             // stays at 5.
             box.SetActive(false);
             box.SetActive(true);
         },
         8, 5, 5, 7},
    };
    for (const Case& c : cases) {
        // Replaces the previous row's action, so each change is made once, at the start of this
        // walk.
        first.onUpdate = c.act;
        scene.RunUpdate();
        EXPECT_EQ(first.updates, c.first) << c.what;
        EXPECT_EQ(inBox.updates, c.inBox) << c.what;
        EXPECT_EQ(disabled.updates, c.disabled) << c.what;
        EXPECT_EQ(moved.updates, c.moved) << c.what;
        EXPECT_EQ(inBox.isActiveAndEnabled(), inBox.gameObject().activeSelf() && box.activeSelf()) << c.what;
    }
}

// World matrices are kept between calls: every change anywhere up the chain must still show.
TEST(SceneObject, WorldMatrixFollowsChangesUpTheChain) {
    platform::Scene scene;
    auto& top = scene.CreateObject("top");
    auto& mid = top.CreateChild("mid");
    auto& leaf = mid.CreateChild("leaf");
    auto& other = scene.CreateObject("other");
    other.node().localPosition = {5.0f, 0.0f, 0.0f};
    leaf.node().localPosition = {1.0f, 2.0f, 3.0f};
    // The reference result: multiplies the local matrices from the leaf up to the root on each
    // call and keeps nothing. The comparisons are exact, so the node has to combine the same
    // factors in an order that rounds the same way.
    auto expected = [&] {
        glm::mat4 m = leaf.node().LocalMatrix();
        for (auto* p = leaf.parent(); p; p = p->parent()) m = p->node().LocalMatrix() * m;
        return m;
    };
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"first read", [] {}},
        {"top moved",
         [&] {
             top.node().localPosition = {10.0f, 0.0f, -4.0f};
         }},
        {"mid turned",
         [&] {
             mid.node().localEulerAngles = {0.0f, 90.0f, 0.0f};
         }},
        {"top scaled",
         [&] {
             top.node().localScale = {2.0f, 3.0f, 1.0f};
         }},
        {"leaf moved", [&] { leaf.node().localPosition.SetX(-1.0f); }},
        {"a zero turns negative",
         [&] {
             // -0.0f compares equal to 0.0f, so a comparison by value would take this write for no
             // change.
             mid.node().localPosition = {-0.0f, 0.0f, 0.0f};
         }},
        {"mid moved under other", [&] { mid.SetParent(&other); }},
        {"other moved", [&] { other.node().localPosition.SetY(7.0f); }},
        {"mid made a root", [&] { mid.SetParent(nullptr); }},
    };
    bool readMidFirst = false;
    for (const auto& [what, change] : changes) {
        change();
        // Now and then a node halfway up is read first, so the leaf's ask finds its chain partly
        // worked out.
        readMidFirst = !readMidFirst;
        // True for the first change and every second one after it, so the leaf is read both with
        // and without its parent having been worked out just before.
        if (readMidFirst) {
            glm::mat4 m = mid.node().LocalMatrix();
            for (auto* p = mid.parent(); p; p = p->parent()) m = p->node().LocalMatrix() * m;
            EXPECT_EQ(mid.node().WorldMatrix(), m) << what << ", mid";
        }
        EXPECT_EQ(leaf.node().WorldMatrix(), expected()) << what;
        // The second read has no change before it and must give the same matrix, which covers the
        // answer that was kept.
        EXPECT_EQ(leaf.node().WorldMatrix(), expected()) << what << ", read again";
    }
    // A parent destroyed and another made in its place (maybe at its address) is a new parent.
    auto& holder = scene.CreateObject("holder");
    auto& first = holder.CreateChild("first");
    first.node().localPosition = {100.0f, 0.0f, 0.0f};
    // The leaf is read while under this parent, so that a result based on the parent's x = 100 has
    // been kept before the parent goes.
    mid.SetParent(&first);
    (void)leaf.node().WorldMatrix();
    // Detached first, because destroying a parent destroys its children as well. Nothing is read
    // until the new parent is in place, so the kept result still dates from the old one.
    mid.SetParent(nullptr);
    holder.DestroyChild(first);
    auto& second = holder.CreateChild("second");
    // Opposite in sign to the first parent's position, so a matrix left over from that parent
    // would differ clearly.
    second.node().localPosition = {-100.0f, 0.0f, 0.0f};
    mid.SetParent(&second);
    EXPECT_EQ(leaf.node().WorldMatrix(), expected()) << "a new parent";
}

// In a scene that draws nothing the components that only move pictures never run a frame phase,
// while every other component runs as before; a scene that draws runs them all.
TEST(SceneObject, ASceneThatDrawsNothingNeverRunsPictureOnlyComponents) {
    struct Counted : platform::Component {
        explicit Counted(bool pictures) : pictures(pictures) {}
        int updates = 0, late = 0, fixed = 0;
        bool pictures;
        void Update() override { ++updates; }
        void LateUpdate() override { ++late; }
        void FixedUpdate() override { ++fixed; }
        // The answer is fixed when the component is made; the walks use it to leave the component
        // out when the scene draws nothing.
        bool onlyMovesPictures() const override { return pictures; }
    };
    for (const bool drawsNothing : {false, true}) {
        platform::Scene scene;
        scene.SetDrawsNothing(drawsNothing);
        auto& picture = scene.CreateObject("picture").AddComponent<Counted>(true);
        auto& rule = scene.CreateObject("rule").AddComponent<Counted>(false);
        for (int i = 0; i < 3; ++i) {
            // Needed before the fixed phase: FixedUpdate goes only to started components, so
            // without it the first round would miss one call and the total would be 8, not 9.
            scene.RunStarts();
            scene.RunFixedUpdate();
            scene.RunUpdate();
            scene.RunLateUpdate();
        }
        const int pictureFrames = drawsNothing ? 0 : 3;
        // Three phases over three rounds make 9 calls when the scene draws, and 0 when it does
        // not.
        EXPECT_EQ(picture.updates + picture.late + picture.fixed, 3 * pictureFrames) << drawsNothing;
        EXPECT_EQ(rule.updates + rule.late + rule.fixed, 9) << drawsNothing;
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/motion/TriggerVolume.h"
#include "platform/motion/TriggerWorld.h"
#include "support/EngineFixture.h"

namespace {

using platform::TriggerVolume;

struct Listener : platform::Component {
    std::vector<std::string> log;
    std::function<void(TriggerVolume&)> onEnter;
    void OnTriggerEnter(TriggerVolume& other) override {
        // Logged before the handler runs, and nothing follows the handler: it may destroy the
        // object that owns this Listener, log included.
        log.push_back("enter:" + other.tag());
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(TriggerVolume& other) override { log.push_back("stay:" + other.tag()); }
    void OnTriggerExit(TriggerVolume& other) override { log.push_back("exit:" + other.tag()); }
};

struct TriggerFixture : testsupport::EngineFixture {
    platform::SceneObject& Make(const std::string& name, const std::string& tag, platform::Vec3 at,
                                float radius = 1.0f) {
        auto& o = scene.CreateObject(name);
        o.SetTag(tag);
        o.node().localPosition = at;
        o.AddComponent<TriggerVolume>().radius = radius;
        o.AddComponent<Listener>();
        return o;
    }
    // A beam volume on a carrier standing 10 units back along z, which moves it.
    std::pair<platform::SceneObject&, TriggerVolume&> CarriedBeam() {
        auto& carrier = scene.CreateObject("carrier");
        carrier.node().localPosition = {0.0f, 0.0f, 10.0f};
        auto& beam = carrier.CreateChild("beam");
        beam.SetTag("Beam");
        return {carrier, beam.AddComponent<TriggerVolume>()};
    }
    void Step() { runtime.triggers.Step(); }
    static std::vector<std::string>& Log(platform::SceneObject& o) { return o.GetComponent<Listener>()->log; }
};

TEST(TriggerWorld, EnterStayExitOnBothObjects) {
    TriggerFixture f;
    auto& beam = f.Make("beam", "Beam", {0.0f, 0.0f, -5.0f});
    auto& rock = f.Make("rock", "Meteorite", {0.0f, 0.0f, 0.0f});
    f.Step();
    EXPECT_TRUE(f.Log(beam).empty());

    beam.node().localPosition.SetZ(-1.5f);
    f.Step();
    f.Step();
    EXPECT_EQ(f.Log(rock), (std::vector<std::string>{"enter:Beam", "stay:Beam", "stay:Beam"}));
    EXPECT_EQ(f.Log(beam), (std::vector<std::string>{"enter:Meteorite", "stay:Meteorite", "stay:Meteorite"}));

    beam.node().localPosition.SetZ(3.0f);
    f.Step();
    f.Step();
    EXPECT_EQ(f.Log(rock).back(), "exit:Beam");
    EXPECT_EQ(f.Log(rock).size(), 4u);
    EXPECT_EQ(f.runtime.triggers.ContactCount(), 0u);
}

TEST(TriggerWorld, DisablingOrDeactivatingEndsContactsSilently) {
    // Both ways of taking a volume out must behave alike: closing its object and disabling only
    // the component.
    for (const bool deactivate : {false, true}) {
        TriggerFixture f;
        auto& beam = f.Make("beam", "Beam", {0.0f, 0.0f, 0.0f});
        auto& rock = f.Make("rock", "Meteorite", {0.5f, 0.0f, 0.0f});
        f.Step();
        // Drops the enter and stay of the first contact, so the checks below see only what follows
        // the switch.
        f.Log(rock).clear();
        if (deactivate) {
            beam.SetActive(false);
        } else {
            beam.GetComponent<TriggerVolume>()->SetEnabled(false);
        }
        f.Step();
        EXPECT_TRUE(f.Log(rock).empty()) << (deactivate ? "deactivated" : "disabled") << ": no exit, no stay";
        if (deactivate) {
            beam.SetActive(true);
        } else {
            beam.GetComponent<TriggerVolume>()->SetEnabled(true);
        }
        // The volumes never moved apart, yet enter comes again, because the contact was dropped
        // while the beam was out.
        f.Step();
        EXPECT_EQ(f.Log(rock), (std::vector<std::string>{"enter:Beam", "stay:Beam"}))
            << "coming back is a new contact";
    }
}

TEST(TriggerWorld, HandlersMayDisableAndDestroyMidStep) {
    TriggerFixture f;
    // All three spheres overlap one another: the largest distance is 1, between marker and rock,
    // against a reach of 2.
    auto& beam = f.Make("beam", "Beam", {0.0f, 0.0f, 0.0f});
    auto& marker = f.Make("marker", "Untagged", {0.5f, 0.0f, 0.0f});
    auto& rock = f.Make("rock", "Meteorite", {-0.5f, 0.0f, 0.0f});
    // The set-end marker switches its own volume off so it fires once.
    marker.GetComponent<Listener>()->onEnter = [&](TriggerVolume&) {
        marker.GetComponent<TriggerVolume>()->SetEnabled(false);
    };
    // The rock destroys itself on contact.
    rock.GetComponent<Listener>()->onEnter = [&](TriggerVolume&) { f.scene.DestroyObject(rock); };
    // The rock is destroyed during this step, so the reference to it must not be used from here
    // on.
    f.Step();
    f.Step();
    // The marker also overlaps the rock, but switching off in its first handler keeps out a second
    // enter as well as any stay.
    EXPECT_EQ(f.Log(marker), (std::vector<std::string>{"enter:Beam"}));
    // Only the beam is left: neither a disabled volume nor a destroyed one is counted.
    EXPECT_EQ(f.runtime.triggers.VolumeCount(), 1u);
    for (const auto& line : f.Log(beam))
        EXPECT_NE(line, "stay:Untagged") << "no stay after the marker switched off";
}

TEST(TriggerWorld, WorldScaleAndBoxShapes) {
    TriggerFixture f;
    auto& parent = f.scene.CreateObject("group");
    parent.node().localScale = platform::Vec3(3.0f);
    auto& big = parent.CreateChild("big");
    big.AddComponent<TriggerVolume>().radius = 1.0f;  // 3 units in the world
    big.AddComponent<Listener>();
    // The scaled sphere reaches 3 and the probe 0.6, together 3.6 against a distance of 3.5.
    // Without the parent's scale the reach would be 1.6 and they would miss.
    auto& probe = f.Make("probe", "Beam", {0.0f, 0.0f, 3.5f}, 0.6f);
    f.Step();
    EXPECT_EQ(f.Log(big), (std::vector<std::string>{"enter:Beam", "stay:Beam"}));

    // A long thin box turned 45 degrees is tested as the turned box: it reaches a sphere on its
    // diagonal and misses one that only its axis-aligned bounding box would cover.
    auto& bar = f.scene.CreateObject("bar");
    bar.SetTag("Action");
    auto& volume = bar.AddComponent<TriggerVolume>();
    volume.shape = TriggerVolume::Shape::Box;
    volume.size = {10.0f, 1.0f, 1.0f};
    bar.node().localPosition = {100.0f, 0.0f, 0.0f};
    // The turn points the long axis towards +X and -Z, so only the first sphere below lies on it.
    bar.node().localEulerAngles = {0.0f, 45.0f, 0.0f};
    // 4.24 units from the centre along the axis, within the half length of 5.
    auto& onDiagonal = f.Make("onDiagonal", "Meteorite", {103.0f, 0.0f, -3.0f}, 0.5f);
    // Just as far from the centre but square to the axis, where box and sphere together reach only
    // 0.5 + 0.5 = 1. The axis-aligned bounds extend 3.89 each way and would cover its centre.
    auto& offDiagonal = f.Make("offDiagonal", "Meteorite", {103.0f, 0.0f, 3.0f}, 0.5f);
    f.Step();
    EXPECT_EQ(f.Log(onDiagonal).front(), "enter:Action");
    EXPECT_TRUE(f.Log(offDiagonal).empty());

    // Closest point of the bounds: the box's world box for a turned box, clamped per axis.
    const platform::Bounds b = volume.bounds();
    EXPECT_NEAR(b.max.x - b.min.x, (10.0f + 1.0f) / std::sqrt(2.0f), 1e-4f);
    // Each axis is clamped alone: x already lies inside the bounds and stays, while y = 50 comes
    // down to the top at half the height, 0.5.
    const platform::Vec3 p = volume.ClosestPointOnBounds({100.0f, 50.0f, 0.0f});
    EXPECT_FLOAT_EQ(p.x, 100.0f);
    EXPECT_FLOAT_EQ(p.y, 0.5f);
    // The near side of the probe's bounds, 3.5 - 0.6 = 2.9.
    const platform::Vec3 s = probe.GetComponent<TriggerVolume>()->ClosestPointOnBounds({0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(s.z, 2.9f, 1e-5f);
}

// The overlap test sweeps along one axis to skip pairs far apart, and from step to step tests again
// only the volumes that moved; it must find exactly the pairs that two volumes alone in a world
// find, whatever the shapes, rotations, spread and movement.
TEST(TriggerWorld, SweepFindsEveryOverlapOfAScatteredField) {
    // Holds both a size and a radius; box decides which of them the shape uses.
    struct Piece {
        platform::Vec3 at, angles, size;
        float radius;
        bool box;
    };
    // A fixed seed, so a failing pair of indices can be reproduced by running the test again.
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> along(-25.0f, 25.0f), across(-3.0f, 3.0f), extent(0.3f, 3.0f),
        angle(0.0f, 360.0f);
    std::vector<Piece> pieces;
    for (int i = 0; i < 60; ++i) {
        // Draws inside braces are evaluated from left to right, so the sequence of random numbers
        // maps to the fields in a set order. Changing the order of the fields changes the whole
        // field of pieces.
        pieces.push_back({{across(rng), across(rng), along(rng)},
                          {angle(rng), angle(rng), angle(rng)},
                          {extent(rng), extent(rng), extent(rng)},
                          extent(rng) * 0.5f,
                          i % 2 == 0});
    }
    auto place = [](TriggerFixture& f, const Piece& s) -> TriggerVolume& {
        auto& o = f.scene.CreateObject("v");
        o.node().localPosition = s.at;
        o.node().localEulerAngles = s.angles;
        auto& v = o.AddComponent<TriggerVolume>();
        v.shape = s.box ? TriggerVolume::Shape::Box : TriggerVolume::Shape::Sphere;
        v.size = s.size;
        v.radius = s.radius;
        return v;
    };
    TriggerFixture field;
    std::vector<TriggerVolume*> volumes;
    for (const Piece& s : pieces) volumes.push_back(&place(field, s));
    // Rebuilds each of the 1770 pairs in a world of its own, where there is no third volume to
    // influence the result, and expects the same answer from the full field. It reads the current
    // pieces, so those must match the volumes.
    auto compare = [&](const char* when) {
        size_t contacts = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            for (size_t j = i + 1; j < pieces.size(); ++j) {
                TriggerFixture pair;
                TriggerVolume& a = place(pair, pieces[i]);
                TriggerVolume& b = place(pair, pieces[j]);
                pair.Step();
                const bool alone = pair.runtime.triggers.InContact(a, b);
                EXPECT_EQ(field.runtime.triggers.InContact(*volumes[i], *volumes[j]), alone)
                    << when << ": " << i << " " << j;
                contacts += alone ? 1 : 0;
            }
        }
        // The pairs were compared one by one; the total also catches a contact that is counted
        // twice or left over.
        EXPECT_EQ(field.runtime.triggers.ContactCount(), contacts) << when;
        return contacts;
    };
    field.Step();
    EXPECT_GT(compare("first step"), 20u);  // dense enough for the comparison to mean something

    // Then a few at a time move, turn or grow, two of them onto each other away from the rest, and
    // then most of them at once.
    auto set = [&](size_t i, const Piece& p) {
        // Updates the description and the live volume together, as compare builds its pairs from
        // the description. The shape of the volume is not changed, so p.box must keep its old
        // value: true for even indices, false for odd ones.
        pieces[i] = p;
        auto& node = volumes[i]->gameObject().node();
        node.localPosition = p.at;
        node.localEulerAngles = p.angles;
        volumes[i]->radius = p.radius;
        volumes[i]->size = p.size;
    };
    auto shift = [&](size_t i) {
        // Changes a copy and hands it to set, so that the move reaches both places. The radius
        // matters only for spheres and the size only for boxes, so each kind changes its extent.
        Piece p = pieces[i];
        p.at.z += 1.7f;
        p.at.x = -p.at.x;
        p.angles.y += 30.0f;
        p.radius *= 1.3f;
        p.size.x *= 0.8f;
        set(i, p);
    };
    // The moves build on one another in the same field. With none moved, the step must keep the
    // contacts it had; the two pieces sent to z = 60 lie far past the rest, so their contact has
    // to be found in a new place.
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"one moved", [&] { shift(7); }},
        {"three moved",
         [&] {
             for (size_t i : {3, 8, 40}) shift(i);
         }},
        {"none moved", [] {}},
        {"same one again", [&] { shift(7); }},
        {"two moved onto each other",
         [&] {
             set(10, {{0.0f, 0.0f, 60.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f, true});
             set(11, {{0.5f, 0.0f, 60.5f}, {0.0f, 45.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f, false});
         }},
        {"many moved",
         [&] {
             // 50 of the 60 pieces, including the two sent away before.
             for (size_t i = 0; i < 50; ++i) shift(i);
         }},
    };
    for (const auto& [what, move] : moves) {
        move();
        field.Step();
        compare(what);
    }
}

// A volume is where its parents put it: moving the parent alone moves the volume into contact.
TEST(TriggerWorld, AVolumeFollowsItsParent) {
    TriggerFixture f;
    auto& rock = f.Make("rock", "Meteorite", {0.0f, 0.0f, 0.0f});
    auto& carrier = f.CarriedBeam().first;
    f.Step();
    EXPECT_TRUE(f.Log(rock).empty());
    carrier.node().localPosition.SetZ(1.0f);
    f.Step();
    EXPECT_EQ(f.Log(rock), (std::vector<std::string>{"enter:Beam", "stay:Beam"}));
    carrier.node().localPosition.SetZ(30.0f);
    f.Step();
    EXPECT_EQ(f.Log(rock).back(), "exit:Beam");
}

// A volume switched off and on again, as the beam's is at every shot, still follows its parent.
TEST(TriggerWorld, AVolumeSwitchedBackOnFollowsItsParent) {
    TriggerFixture f;
    auto& rock = f.Make("rock", "Meteorite", {0.0f, 0.0f, 0.0f});
    auto [carrier, volume] = f.CarriedBeam();
    f.Step();
    volume.SetEnabled(false);
    f.Step();
    volume.SetEnabled(true);
    f.Step();
    f.Step();
    ASSERT_TRUE(f.Log(rock).empty());
    carrier.node().localPosition.SetZ(1.0f);
    f.Step();
    EXPECT_EQ(f.Log(rock), (std::vector<std::string>{"enter:Beam", "stay:Beam"}));
}

// Steps in which nothing moved are passed over without reading the nodes again, so every way of
// moving a volume after a run of such steps must still be seen: through a parent two levels up
// (each form of write), a change of parent, or the volume's own size.
TEST(TriggerWorld, AMoveAfterStillStepsIsSeen) {
    using Obj = platform::SceneObject&;
    struct Case {
        const char* what;
        platform::Vec3 rockAt;
        std::function<void(Obj root, Obj volume, Obj near)> move;
    };
    const std::vector<Case> cases = {
        {"root assigned",
         {0.0f, 0.0f, 10.0f},
         [](Obj root, Obj, Obj) {
             root.node().localPosition = {0.0f, 0.0f, 1.0f};
         }},
        {"root added to",
         {0.0f, 0.0f, 10.0f},
         [](Obj root, Obj, Obj) {
             root.node().localPosition += {0.0f, 0.0f, 9.5f};
         }},
        {"root one axis",
         {0.0f, 0.0f, 10.0f},
         [](Obj root, Obj, Obj) { root.node().localPosition.SetZ(0.5f); }},
        {"root turned",
         {10.0f, 0.0f, -10.0f},
         [](Obj root, Obj, Obj) {
             root.node().localEulerAngles = {0.0f, 90.0f, 0.0f};
         }},
        {"root scaled", {0.0f, 0.0f, -9.0f}, [](Obj root, Obj, Obj) { root.node().localScale *= 0.1f; }},
        {"new parent", {0.0f, 0.0f, 10.0f}, [](Obj, Obj volume, Obj near) { volume.SetParent(&near); }},
        {"grown",
         {0.0f, 0.0f, 10.0f},
         [](Obj, Obj volume, Obj) { volume.GetComponent<TriggerVolume>()->radius = 20.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TriggerFixture f;
        auto& rock = f.Make("rock", "Meteorite", c.rockAt);
        auto& near = f.scene.CreateObject("near");
        near.node().localPosition = {0.0f, 0.0f, 9.5f};
        auto& root = f.scene.CreateObject("root");
        root.node().localPosition = {0.0f, 0.0f, -10.0f};
        auto& middle = root.CreateChild("middle");
        auto& beam = middle.CreateChild("beam");
        beam.SetTag("Beam");
        beam.AddComponent<TriggerVolume>();
        beam.node().localPosition = {0.0f, 0.0f, 0.0f};
        middle.node().localPosition = {0.0f, 0.0f, 10.0f};
        for (int i = 0; i < 3; ++i) f.Step();
        ASSERT_TRUE(f.Log(rock).empty());
        // The same value written again is no move.
        root.node().localPosition = {0.0f, 0.0f, -10.0f};
        f.Step();
        ASSERT_TRUE(f.Log(rock).empty());
        c.move(root, beam, near);
        f.Step();
        EXPECT_EQ(f.Log(rock), (std::vector<std::string>{"enter:Beam", "stay:Beam"}));
    }
}

}  // namespace

// A volume that leaves ahead of others in the world's order leaves their lasting contacts as they
// were: held while they stand, ended when one of them moves away.
TEST(TriggerWorld, ContactsLastPastAVolumeThatLeaves) {
    TriggerFixture f;
    auto& first = f.Make("first", "First", {0.0f, 0.0f, -20.0f});
    auto& rock = f.Make("rock", "Meteorite", {0.0f, 0.0f, 0.0f});
    auto& beam = f.Make("beam", "Beam", {0.5f, 0.0f, 0.0f});
    auto& far = f.Make("far", "Far", {0.0f, 0.0f, 20.0f});
    f.Step();
    f.Log(rock).clear();
    first.GetComponent<TriggerVolume>()->SetEnabled(false);
    f.Step();
    EXPECT_EQ(f.Log(rock), (std::vector<std::string>{"stay:Beam"}));
    beam.node().localPosition = {0.0f, 0.0f, 19.5f};
    f.Step();
    EXPECT_EQ(f.Log(rock), (std::vector<std::string>{"stay:Beam", "exit:Beam"}));
    EXPECT_EQ(f.Log(far), (std::vector<std::string>{"enter:Beam", "stay:Beam"}));
}

// A component added to an object in contact hears the contact from then on, also when it is
// added by a handler during the same call, and the other object of the pair still hears it.
TEST(TriggerWorld, AnAddedComponentHearsALastingContact) {
    struct Adder : platform::Component {
        void OnTriggerStay(TriggerVolume&) override {
            if (!gameObject().GetComponent<Listener>()) gameObject().AddComponent<Listener>();
        }
    };
    for (const bool byHandler : {false, true}) {
        SCOPED_TRACE(byHandler ? "by a handler" : "between steps");
        TriggerFixture f;
        auto& beam = f.scene.CreateObject("beam");
        beam.SetTag("Beam");
        beam.AddComponent<TriggerVolume>();
        if (byHandler) beam.AddComponent<Adder>();
        auto& rock = f.Make("rock", "Meteorite", {0.0f, 0.0f, 0.0f});
        f.Step();
        f.Step();
        if (!byHandler) beam.AddComponent<Listener>();
        f.Step();
        ASSERT_NE(beam.GetComponent<Listener>(), nullptr);
        EXPECT_EQ(f.Log(beam), (std::vector<std::string>(byHandler ? 3 : 1, "stay:Meteorite")));
        EXPECT_EQ(f.Log(rock).size(), 4u);
    }
}

/*
 * Moves a marker rectangle across a window rectangle and checks the contact events on both sides.
 * RectTriggerSystem::Step compares the triggers' current positions, so each move needs a step
 * before its result can be read. The window reports through a listener component on its own
 * object, the marker through handler functions that write a log. The last part lets the scene do
 * the stepping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/ui/RectTrigger.h"
#include "platform/ui/RectTriggerListener.h"
#include "platform/ui/RectTriggerSystem.h"
#include "platform/ui/UiRect.h"

namespace {

using namespace platform;

// Keeps the latest event as a number: 0.3 while something touches the trigger on the same object,
// 1 after it has left.
struct Fader : Component, RectTriggerListener {
    float alpha = 1.0f;
    void OnRectTriggerEnter(RectTrigger&) override { alpha = 0.3f; }
    void OnRectTriggerExit(RectTrigger&) override { alpha = 1.0f; }
};

TEST(UiRectTrigger, EnterAndLeaveAsARectangleMovesThrough) {
    Scene scene;
    SceneObject& window = scene.CreateObject("window");
    window.node().localPosition = {500.0f, 1800.0f, 0.0f};
    window.AddComponent<UiRect>(Vec2(200.0f, 100.0f));
    auto& windowTrigger = window.AddComponent<RectTrigger>();
    auto& fader = window.AddComponent<Fader>();

    SceneObject& marker = scene.CreateObject("marker");
    auto& markerTrigger = marker.AddComponent<RectTrigger>();
    // The marker has no UiRect, so its trigger gets a size by hand; the window's trigger works
    // with the 200 by 100 of its UiRect.
    markerTrigger.size = {100.0f, 100.0f};
    std::vector<std::string> markerLog;
    markerTrigger.AddEnterHandler(
        [&](RectTrigger& o) { markerLog.push_back("enter " + o.gameObject().name()); });
    markerTrigger.AddExitHandler(
        [&](RectTrigger& o) { markerLog.push_back("exit " + o.gameObject().name()); });

    // Marker edges: x in [x-50, x+50]; window x in [400, 600].
    const float xs[] = {0.0f, 350.0f, 351.0f, 500.0f, 649.0f, 650.0f, 900.0f};
    // Shared edges do not count as contact. At 350 the marker ends at 400, just where the window
    // begins, and alpha stays 1; at 351 they overlap by one unit. On the far side 649 still
    // overlaps and 650 does not.
    const float alphas[] = {1.0f, 1.0f, 0.3f, 0.3f, 0.3f, 1.0f, 1.0f};
    for (size_t i = 0; i < std::size(xs); ++i) {
        marker.node().localPosition = {xs[i], 1800.0f, 0.0f};
        RectTriggerSystem::Step(scene);
        EXPECT_EQ(fader.alpha, alphas[i]) << "marker at x " << xs[i];
        EXPECT_EQ(windowTrigger.IsTouching(markerTrigger), alphas[i] < 1.0f);
    }
    EXPECT_EQ(markerLog, (std::vector<std::string>{"enter window", "exit window"})) << "one event per change";

    // Disabling ends a contact silently; enabling again enters again.
    marker.node().localPosition = {500.0f, 1800.0f, 0.0f};
    RectTriggerSystem::Step(scene);
    // Drops the enter event of the step above, so the log shows just what disabling causes.
    markerLog.clear();
    markerTrigger.SetEnabled(false);
    RectTriggerSystem::Step(scene);
    EXPECT_TRUE(markerLog.empty());
    EXPECT_TRUE(windowTrigger.contacts().empty());
    markerTrigger.SetEnabled(true);
    RectTriggerSystem::Step(scene);
    EXPECT_EQ(markerLog, (std::vector<std::string>{"enter window"}));

    // The scene steps the triggers by itself, after the frame's Updates.
    ASSERT_NE(scene.Find("RectTriggerSystem"), nullptr);
    // The contact made above is still open here, so alpha can return to 1 only if the late update
    // runs a step.
    marker.node().localPosition = {0.0f, 1800.0f, 0.0f};
    scene.RunStarts();
    scene.RunLateUpdate();
    EXPECT_EQ(fader.alpha, 1.0f);
}

}  // namespace

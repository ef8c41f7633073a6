#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Scene.h"

namespace {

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
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:Update"}));

    log.clear();
    parent.SetActive(false);
    scene.RunUpdate();
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "c:OnEnable"}));

    log.clear();
    scene.DestroyObject(parent);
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
    const platform::Vec3 p = child.node().position();
    EXPECT_FLOAT_EQ(p.x, 2.0f);
    EXPECT_FLOAT_EQ(p.y, 100.0f);
    EXPECT_FLOAT_EQ(p.z, -990.0f);
    child.node().SetPosition({0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(child.node().localPosition.y, -50.0f);
}

}  // namespace

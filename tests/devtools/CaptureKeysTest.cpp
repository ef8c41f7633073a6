/*
 * Presses keys in a bare engine scene and checks what the developer components for captures and
 * effect animations do with them. A press goes into the input service and is acted on in the frame
 * run after it. Captures go through a device handler that notes the file name and writes a tiny
 * file, so file numbering is tested against real files in a directory removed afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "devtools/FxTest.h"
#include "devtools/screenshot.h"
#include "platform/bridge/DeviceServices.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/motion/TweenService.h"
#include "platform/ui/Input.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using Key = platform::Input::Key;

// Built as a local in each test, not through TEST_F, so a test starts with its own scene, input
// and empty capture list.
struct Keys : testsupport::EngineFixture {
    platform::Input input;
    platform::DeviceServices device;
    std::vector<std::string> captured;
    // The process id keeps test processes running at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("starvane-captures-" + std::to_string(::getpid()));

    Keys() {
        fs::remove_all(dir);
        scene.services().input = &input;
        scene.services().device = &device;
        device.SetCaptureHandler([this](const std::string& path) {
            captured.push_back(fs::path(path).filename().string());
            std::ofstream(path) << "png";
            return true;
        });
    }
    ~Keys() { fs::remove_all(dir); }
    // The key only takes effect in a frame, so one is run at once; checks after Press see the
    // state one sixtieth of a second later.
    void Press(Key key) {
        input.PressKey(key);
        Frames(1, 1.0f / 60.0f);
    }
};

TEST(CaptureKeys, DShowsTheNextModelAndCapturesOnceItIsDrawn) {
    Keys k;
    auto& shots = k.scene.CreateObject("Shots").AddComponent<screenshot>();
    shots.directory = (k.dir / "captures").string();
    std::vector<platform::SceneObject*> models;
    for (int i = 0; i < 2; ++i) {
        models.push_back(&k.scene.CreateObject("Model" + std::to_string(i)));
        // Both start hidden, so a model found active was shown by the key.
        models.back()->SetActive(false);
        shots.model.push_back(models.back());
    }
    k.Press(Key::D);
    EXPECT_TRUE(models[0]->activeSelf());
    EXPECT_TRUE(k.captured.empty()) << "the model must be drawn before the capture";
    k.Frames(6, 1.0f / 60.0f);  // a tenth of a second of real time
    ASSERT_EQ(k.captured, std::vector<std::string>{"image_0001.png"});

    k.Press(Key::S);
    // S needs no waiting frames: the picture is there after the single frame of the press.
    EXPECT_EQ(k.captured.back(), "image_0002.png");

    // S moved the index on too: the next D is past the last model and starts the list over,
    // while the numbers go on.
    k.Press(Key::D);
    k.Frames(6, 1.0f / 60.0f);
    EXPECT_TRUE(models[0]->activeSelf());
    EXPECT_FALSE(models[1]->activeSelf());
    EXPECT_EQ(k.captured.back(), "image_0003.png");
    k.Press(Key::D);
    k.Frames(6, 1.0f / 60.0f);
    EXPECT_FALSE(models[0]->activeSelf());
    EXPECT_TRUE(models[1]->activeSelf());
    EXPECT_EQ(shots.setmodel, models[1]);
    EXPECT_EQ(k.captured.back(), "image_0004.png");
}

TEST(CaptureKeys, AnExistingPictureIsNeverOverwritten) {
    Keys k;
    auto& shots = k.scene.CreateObject("Shots").AddComponent<screenshot>();
    shots.directory = k.dir.string();
    fs::create_directories(k.dir);
    std::ofstream(k.dir / "image_0001.png") << "an earlier session's";
    std::ofstream(k.dir / "image_0002.png") << "an earlier session's";
    k.Press(Key::S);
    // Numbers 1 and 2 are taken on disk, so the first free one is 3, though this session has
    // captured nothing yet.
    EXPECT_EQ(k.captured, std::vector<std::string>{"image_0003.png"});
    std::ifstream first(k.dir / "image_0001.png");
    std::string text;
    std::getline(first, text);
    EXPECT_EQ(text, "an earlier session's");
    // Four digits are a minimum width: 1 is padded to 0001, while 12345 keeps all five.
    EXPECT_EQ(screenshot::FileName(12345), "image_12345.png");
}

TEST(CaptureKeys, QAndWPlayTheAttackOnThePlayerAndItsEffect) {
    Keys k;
    auto& fx = k.scene.CreateObject("FxTest").AddComponent<FxTest>();
    auto& player = k.scene.CreateObject("Player").AddComponent<platform::AnimatorHandle>();
    auto& effect = k.scene.CreateObject("Fx").AddComponent<platform::AnimatorHandle>();
    fx.Player = &player;
    fx.Fx = &effect;
    k.Press(Key::Q);
    for (auto* a : {&player, &effect}) {
        EXPECT_EQ(a->GetInteger("ActionNo"), 20);
        EXPECT_EQ(a->TriggerCount("Change"), 1);
    }
    k.Press(Key::W);
    // The trigger count adds up over presses: one from Q and one from W make 2.
    for (auto* a : {&player, &effect}) {
        EXPECT_EQ(a->GetInteger("ActionNo"), 21);
        EXPECT_EQ(a->TriggerCount("Change"), 2);
    }
}

}  // namespace

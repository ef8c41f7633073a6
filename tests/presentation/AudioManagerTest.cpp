/*
 * Drives AudioManager's one-shot and loop channel pools on a clock that the tests step by hand.
 * The fixture gives the manager a list of half-second clips and creates its channels; the tests
 * then play, stop or mute sounds, run frames and read the channels directly. Playing returns a
 * channel number, or -1 when refused, and that number is the handle for stopping the sound or
 * changing its volume. The last test installs an output that counts as heard, to pin when clip
 * making starts.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/AudioList.h"
#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/motion/TweenService.h"
#include "presentation/AudioManager.h"

namespace {

using SE = AudioManager::SE;
using SEPattern = AudioManager::SEPattern;

// A manager over a small pair of pools with clips of known length: every clip is one 0.5 s tone.
class AudioPools : public ::testing::Test {
protected:
    // Services() runs before the body and only takes addresses, so the three services it points to
    // must be members declared ahead of scene_.
    AudioPools() : scene_(Services()) {
        auto list = std::make_shared<AudioList>();
        // The loop includes SE::Move, so the list index equals the enum value and a clip's name
        // tells which sound was chosen: SE::Button gives "clip4".
        for (int i = 0; i <= static_cast<int>(SE::Move); ++i) {
            platform::SoundClipDef def;
            def.name = "clip" + std::to_string(i);
            platform::SoundClipDef::Layer layer;
            layer.length = 0.5f;
            def.layers.push_back(layer);
            list->clip.push_back(def);
        }
        audio = &scene_.CreateObject("Audio").AddComponent<AudioManager>();
        audio->AudioList = list;
        // Three one-shot channels, which is why the fourth shot in a row is refused in the first
        // test.
        audio->CreateChannels(3, 2);
        audio->LoadClips();
    }

    platform::Services Services() {
        platform::Services s;
        s.audio = &system_;
        s.tweens = &tweens_;
        s.time = &time_;
        return s;
    }

    // One frame: the time scale slows game time only; the frees count real time.
    void Frame(float real) {
        // The clock must begin the frame before the tweens advance. At scale 0.2 a 0.01 s frame
        // passes 0.002 s of game time and 0.01 s of real time.
        time_.BeginFrame(real);
        tweens_.MarkFrameStart();
        tweens_.Advance(real * time_.timeScale(), real);
    }
    void Run(float seconds) {
        // The 1e-4 margin absorbs the error of summing 0.01f; without it a rounding step could add
        // one frame too many.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.01f) Frame(0.01f);
    }

    // Members are destroyed in reverse order, so the scene and its components go first, while the
    // services they point to still exist.
    platform::AudioSystem system_;
    platform::TweenService tweens_;
    platform::Time time_;
    platform::Scene scene_;
    AudioManager* audio = nullptr;
};

TEST_F(AudioPools, OneShotsTakeTheLowestFreeChannelsAndDropWhenFull) {
    EXPECT_EQ(audio->PlaySE(SE::Coin, SEPattern::Shot, 0.7f), 0);
    EXPECT_EQ(audio->PlaySE(SE::Button, SEPattern::Shot, 1.0f), 1);
    EXPECT_EQ(audio->PlaySE(SE::Hit_m, SEPattern::Shot, 0.4f), 2);
    EXPECT_EQ(audio->PlaySE(SE::Hit_l, SEPattern::Shot, 1.0f), -1) << "a full pool drops the sound";
    EXPECT_FLOAT_EQ(audio->SEShotSource[0]->volume(), 0.7f);
    EXPECT_EQ(audio->SEShotSource[1]->clip()->name(), "clip4");

    // Frees the middle channel while 0 and 2 still play, so the search must return 1 rather than
    // the end of the pool.
    audio->StopSE(1, SEPattern::Shot);
    EXPECT_EQ(audio->GetNullSESourceNo(SEPattern::Shot), 1);
    EXPECT_EQ(audio->PlaySE(SE::Perfect, SEPattern::Shot, 1.0f), 1) << "a freed channel plays again";
}

TEST_F(AudioPools, OneShotFreesAfterItsLengthInRealTimeEvenInSlowMotion) {
    time_.SetTimeScale(0.2f);
    ASSERT_EQ(audio->PlaySE(SE::Coin, SEPattern::Shot, 1.0f), 0);
    // 0.45 s real is only 0.09 s of game time here. A free counted in game time would need 2.5 s
    // real and fail the second check.
    Run(0.45f);
    EXPECT_TRUE(audio->SEShotSource[0]->hasClip()) << "freed before the clip had played";
    Run(0.1f);
    EXPECT_FALSE(audio->SEShotSource[0]->hasClip()) << "0.5 s of real time should free it at scale 0.2";
    EXPECT_EQ(audio->GetNullSESourceNo(SEPattern::Shot), 0);
}

TEST_F(AudioPools, AStaleFreeDoesNotCutASoundThatTookTheChannelLater) {
    ASSERT_EQ(audio->PlaySE(SE::Coin, SEPattern::Shot, 1.0f), 0);
    // The first sound is due to be freed at 0.5 s but is stopped at 0.3 s. The second starts at
    // 0.3 s on the same channel and is due at 0.8 s, so it must survive the check at 0.6 s and be
    // gone at 0.85 s.
    Run(0.3f);
    audio->StopSE(0, SEPattern::Shot);
    ASSERT_EQ(audio->PlaySE(SE::Button, SEPattern::Shot, 1.0f), 0);
    Run(0.3f);  // the first sound's free would have fallen here
    EXPECT_TRUE(audio->SEShotSource[0]->hasClip());
    Run(0.25f);
    EXPECT_FALSE(audio->SEShotSource[0]->hasClip());
}

TEST_F(AudioPools, LoopsPlayUntilStoppedAndMuteRefusesNewSounds) {
    // Starting at volume 0 still takes a channel; the loop is then faded by its channel number.
    const int charge = audio->PlaySE(SE::Charge, SEPattern::Loop, 0.0f);
    ASSERT_EQ(charge, 0);
    EXPECT_TRUE(audio->SELoopSource[0]->loop());
    Run(2.0f);
    EXPECT_TRUE(audio->SELoopSource[0]->hasClip()) << "a loop is never freed by time";
    audio->ChangeSoundVolume(charge, SEPattern::Loop, 0.5f);
    EXPECT_FLOAT_EQ(audio->SELoopSource[0]->volume(), 0.5f);

    audio->SoundEnableChange(false);
    EXPECT_TRUE(audio->SELoopSource[0]->isPlaying()) << "muting does not stop a running loop";
    const int muted = audio->PlaySE(SE::Move, SEPattern::Loop, 0.2f);
    EXPECT_EQ(muted, -1);
    EXPECT_EQ(audio->PlaySE(SE::Coin, SEPattern::Shot, 0.7f), -1);
    // Callers may pass on the -1 of a refused sound unchecked, so both calls must accept it and do
    // nothing.
    audio->ChangeSoundVolume(muted, SEPattern::Loop, 1.0f);
    audio->StopSE(muted, SEPattern::Loop);
    EXPECT_TRUE(audio->SELoopSource[0]->hasClip()) << "-1 must leave every channel alone";
    EXPECT_FLOAT_EQ(audio->SELoopSource[0]->volume(), 0.5f);

    audio->StopSE(charge, SEPattern::Loop);
    EXPECT_FALSE(audio->SELoopSource[0]->hasClip());
    audio->SoundEnableChange(true);
    EXPECT_EQ(audio->PlaySE(SE::Move, SEPattern::Loop, 0.2f), 0);
}

TEST_F(AudioPools, OutOfRangeChannelsAndPatternsChangeNothing) {
    // Channel 7 lies beyond both pools and 5 is no pattern. Such values must neither index a pool
    // nor take a channel, so the next free shot is still 0.
    audio->StopSE(7, SEPattern::Loop);
    audio->ChangeSoundVolume(7, SEPattern::Shot, 1.0f);
    EXPECT_EQ(audio->GetNullSESourceNo(static_cast<SEPattern>(5)), -1);
    EXPECT_EQ(audio->PlaySE(SE::Coin, static_cast<SEPattern>(5), 1.0f), -1);
    EXPECT_EQ(audio->GetNullSESourceNo(SEPattern::Shot), 0);
}

// What a window's sound device is to the manager: an output that is heard.
class HeardOutput : public platform::AudioOutput {
public:
    bool Start(platform::AudioSystem&) override { return true; }
    void Stop() override {}
    const char* name() const override { return "heard"; }
};

// Before anything is heard the clips are not made (a window's first frame neither waits for them
// nor holds them), yet a sound played meanwhile has its clip; a heard output starts the making.
TEST_F(AudioPools, ClipsWaitForAHeardOutputAndASoundBeforeThenMakesItsOwn) {
    // The fixture has already called LoadClips, so that call alone does not start the making.
    EXPECT_FALSE(audio->makingClips());
    ASSERT_EQ(audio->PlaySE(SE::Coin, SEPattern::Shot, 1.0f), 0);
    ASSERT_NE(audio->SEShotSource[0]->clip(), nullptr);
    EXPECT_EQ(audio->SEShotSource[0]->clip()->name(), "clip" + std::to_string(static_cast<int>(SE::Coin)));

    // Installing the output starts the making at once, with no frame run in between. makingClips
    // stays true until WaitForClips has taken the results.
    system_.SetOutput(std::make_unique<HeardOutput>());
    EXPECT_TRUE(audio->makingClips());
    audio->WaitForClips();
    EXPECT_FALSE(audio->makingClips()) << "the made clips were taken";
    // No frame has run since the Coin shot, so it still holds channel 0 and this sound gets 1.
    EXPECT_EQ(audio->PlaySE(SE::Move, SEPattern::Shot, 1.0f), 1);
    EXPECT_EQ(audio->SEShotSource[1]->clip()->name(), "clip" + std::to_string(static_cast<int>(SE::Move)));
}

}  // namespace

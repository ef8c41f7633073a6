/*
 * Checks sound from synthesis to mixing without a real device. A description is rendered to a
 * clip, a channel plays the clip, and the system moves its channels on through Mix, through
 * Advance without producing samples, or through Update with the game's frame time. Clips are
 * shared, read-only data, which lets a device thread go on reading one the game has already let
 * go; the last test puts that under load.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioOutput.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundClipDef.h"

namespace {

using namespace platform;

// Two layers that overlap by half, so both the mixing of layers and the total length are
// exercised.
SoundClipDef Blip(float length, SoundClipDef::Wave wave = SoundClipDef::Wave::Square) {
    SoundClipDef def;
    def.name = "blip";
    SoundClipDef::Layer l;
    l.wave = wave;
    l.startHz = 880.0f;
    l.endHz = 220.0f;
    l.length = length;
    def.layers.push_back(l);
    SoundClipDef::Layer tail = l;
    tail.wave = SoundClipDef::Wave::Noise;
    tail.delay = length * 0.5f;
    tail.length = length;  // ends after the first layer: the clip is 1.5 x length long
    def.layers.push_back(tail);
    return def;
}

// Average loudness; an empty clip counts as 0 instead of dividing by zero.
double Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(AudioSystem, SynthesisedClipHasItsLengthAndSound) {
    const auto clip = SoundClip::Synthesize(Blip(0.2f));
    // 0.2 s x 1.5 is 0.3 s, and at 48000 samples a second that makes 14400.
    EXPECT_EQ(clip->frameCount(), 14400);
    EXPECT_FLOAT_EQ(clip->length(), 0.3f);
    EXPECT_GT(Rms(clip->samples()), 0.05);
    float peak = 0.0f;
    for (float v : clip->samples()) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 1.0f);
    EXPECT_EQ(SoundClip::Synthesize(Blip(0.2f))->samples(), clip->samples()) << "synthesis is deterministic";

    EXPECT_EQ(SoundClip::Synthesize(SoundClipDef{})->frameCount(), 0);
    for (auto wave : {SoundClipDef::Wave::Sine, SoundClipDef::Wave::Saw, SoundClipDef::Wave::Triangle,
                      SoundClipDef::Wave::Noise}) {
        EXPECT_GT(Rms(SoundClip::Synthesize(Blip(0.1f, wave))->samples()), 0.01) << static_cast<int>(wave);
    }
}

TEST(AudioSystem, SharedClipIsRenderedOncePerDescription) {
    const auto a = SoundClip::Shared(Blip(0.2f));
    EXPECT_EQ(SoundClip::Shared(Blip(0.2f)), a) << "an equal description gets the same clip";
    EXPECT_EQ(a->samples(), SoundClip::Synthesize(Blip(0.2f))->samples());
    EXPECT_NE(SoundClip::Shared(Blip(0.25f)), a) << "a different length is another clip";
    SoundClipDef renamed = Blip(0.2f);
    renamed.name = "other";
    EXPECT_NE(SoundClip::Shared(renamed), a) << "the name seeds the noise";
    SoundClipDef looped = Blip(0.2f);
    looped.loopable = true;
    // Compared by length, as a loopable clip is rendered to a different number of samples than a
    // one-shot.
    EXPECT_NE(SoundClip::Shared(looped)->frameCount(), a->frameCount());
}

// Advancing without mixing (the silent output) must keep every channel exactly where mixing would.
TEST(AudioSystem, AdvanceMovesChannelsAsMixDoes) {
    AudioSystem mixed, advanced;
    std::vector<AudioChannel*> m, a;
    for (AudioSystem* audio : {&mixed, &advanced}) {
        auto& list = audio == &mixed ? m : a;
        for (int i = 0; i < 3; ++i) list.push_back(&audio->CreateChannel());
        list[0]->SetClip(SoundClip::Shared(Blip(0.01f)));  // 720 samples
        list[1]->SetClip(SoundClip::Shared(Blip(0.02f)));
        list[1]->SetLoop(true);
        list[2]->SetClip(SoundClip::Shared(Blip(0.005f)));
        for (AudioChannel* c : list) c->Play();
    }
    std::vector<float> out(4096);
    // The clips are 720, 1440 and 360 samples long. 1 + 719 ends the first exactly at a block's
    // edge, 4096 takes the loop around several times in one block, and 3000 runs far past the
    // restarted one-shot. 4096 is also the largest block the buffer holds.
    for (int frames : {1, 719, 1, 100, 4096, 7, 3000, 360, 361}) {
        mixed.Mix(out.data(), frames);
        advanced.Advance(frames);
        for (size_t i = 0; i < m.size(); ++i) {
            EXPECT_EQ(m[i]->isPlaying(), a[i]->isPlaying()) << "channel " << i << " after " << frames;
            EXPECT_EQ(m[i]->time(), a[i]->time()) << "channel " << i << " after " << frames;
        }
        if (frames == 4096) m[2]->Play(), a[2]->Play();  // a one-shot that ended plays again
    }
    EXPECT_TRUE(a[1]->isPlaying());
    // The looping channel is the only one left, so the result drops to 0 once it is stopped.
    EXPECT_GT(advanced.Advance(10), 0.0f);
    a[1]->Stop();
    EXPECT_EQ(advanced.Advance(10), 0.0f);
}

TEST(AudioSystem, OneShotEndsAfterItsLengthInRealTimeAndLoopsRunOn) {
    AudioSystem audio;
    // The cast to a reference throws if the system was made with another output, so the test
    // cannot go on with a wrong one.
    auto& output = dynamic_cast<SilentAudioOutput&>(audio.output());
    AudioChannel& shot = audio.CreateChannel();
    AudioChannel& loop = audio.CreateChannel();
    shot.SetClip(SoundClip::Synthesize(Blip(0.2f)));  // 0.3 s
    loop.SetClip(SoundClip::Synthesize(Blip(0.1f)));
    loop.SetLoop(true);
    loop.SetVolume(0.5f);
    shot.Play();
    loop.Play();

    const float dt = 1.0f / 60.0f;
    int frames = 0;
    // The limit of 100 ends the loop if the clip never finishes; the exact count is checked below.
    while (shot.isPlaying() && frames < 100) {
        audio.Update(dt);
        ++frames;
    }
    EXPECT_EQ(frames, 18) << "0.3 s at 60 frames per second";
    EXPECT_GT(output.framesMixed(), 0);
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_TRUE(shot.hasClip()) << "finishing does not empty the channel";
    audio.Update(dt);
    EXPECT_GT(output.lastPeak(), 0.0f) << "the loop is still heard";

    loop.Stop();
    audio.Update(dt);
    EXPECT_EQ(output.lastPeak(), 0.0f);
    EXPECT_EQ(audio.playingCount(), 0);

    // One long stall still finishes a one-shot; a channel without a clip never plays.
    shot.Play();
    audio.Update(5.0f);
    EXPECT_FALSE(shot.isPlaying());
    AudioChannel& empty = audio.CreateChannel();
    empty.Play();
    EXPECT_FALSE(empty.isPlaying());
}

TEST(AudioSystem, MixSumsChannelsByVolumeAndClips) {
    AudioSystem audio;
    auto clip = std::make_shared<const SoundClip>("dc", std::vector<float>(100, 0.8f));
    AudioChannel& a = audio.CreateChannel();
    AudioChannel& b = audio.CreateChannel();
    a.SetClip(clip);
    b.SetClip(clip);
    a.SetVolume(0.5f);
    a.Play();
    float out[150];
    audio.Mix(out, 150);
    // 0.8 at half volume is 0.4. b has the same clip but was not started, so it adds nothing.
    EXPECT_FLOAT_EQ(out[0], 0.4f);
    EXPECT_FLOAT_EQ(out[99], 0.4f);
    EXPECT_EQ(out[100], 0.0f) << "silence after the clip";
    EXPECT_FALSE(a.isPlaying());
    a.SetVolume(1.0f);
    a.Play();
    b.Play();
    audio.Mix(out, 10);
    // a alone gives 0.8, and b on top takes the sum past 1.
    EXPECT_FLOAT_EQ(out[0], 1.0f) << "the sum is clipped to full scale";
}

TEST(AudioSystem, DeviceThreadMixesWhileTheGameSwapsClips) {
    AudioSystem audio;
    AudioChannel& channel = audio.CreateChannel();
    std::atomic<bool> stop{false};
    std::atomic<long> mixed{0};
    // A plain float is enough: only the device thread touches it until join, and it is read after
    // that.
    float peak = 0.0f;
    std::thread device([&] {
        float buffer[256];
        while (!stop) {
            audio.Mix(buffer, 256);
            for (float v : buffer) peak = std::max(peak, std::fabs(v));
            ++mixed;
        }
    });
    // Clip lengths run from 64 to 363 samples against blocks of 256, so some clips end inside a
    // block and others reach into the next.
    for (int i = 0; i < 2000; ++i) {
        // Each clip is dropped by the game at once; the mixer must keep what it is reading alive.
        channel.SetClip(std::make_shared<const SoundClip>("tick", std::vector<float>(64 + i % 300, 0.5f)));
        channel.SetLoop(i % 2 == 0);
        channel.Play();
        if (i % 7 == 0) audio.CreateChannel().SetClip(channel.clip());
    }
    while (mixed < 10) std::this_thread::yield();
    // Waiting for ten blocks first makes sure that the thread has really mixed, as the swaps could
    // be over before it starts.
    stop = true;
    device.join();
    // One channel from the start, plus one for each i divisible by 7. From 0 to 1995 that is 2000
    // / 7 + 1 = 286, so 287 in all, each added while the mixer was running.
    EXPECT_EQ(audio.channelCount(), 1u + 2000u / 7u + 1u);
    EXPECT_LE(peak, 1.0f);
}

}  // namespace

#pragma once

#include <future>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameContext.h"
#include "platform/motion/Tween.h"

class AudioList;
namespace platform {
class AudioChannel;
class SoundClip;
}  // namespace platform

// Every sound effect of the game plays on one of two fixed pools of channels: one-shots free their
// channel when the clip has played, loops keep it until the caller stops them with the number that
// PlaySE returned. A sound that finds no free channel is dropped, never queued.
class AudioManager : public platform::Component {
public:
    // The value is also the index into AudioList.clip.
    enum class SE : int {
        Beam1 = 0,
        Beam2 = 1,
        Beam3 = 2,
        Beam4 = 3,
        Button = 4,
        Charge = 5,
        Coin = 6,
        Hit_l = 7,
        Hit_m = 8,
        IronBall = 9,
        LevelUp = 10,
        Perfect = 11,
        Stamp = 12,
        Roll = 13,
        Open1 = 14,
        Open2 = 15,
        Charge0 = 16,
        Move = 17,
    };
    enum class SEPattern : int { Shot = 0, Loop = 1 };

    static inline platform::InstanceSlot<AudioManager> instance;

    // The channel number within the chosen pool, or -1 when nothing was played.
    int PlaySE(SE name, SEPattern pattern, float vol);
    // The lowest-numbered channel holding no clip, or -1.
    int GetNullSESourceNo(SEPattern pattern) const;
    void ChangeSoundVolume(int no, SEPattern pattern, float volume);
    void StopSE(int no, SEPattern pattern);
    void SoundEnableChange(bool set);

    // Makes the pools' channels (loop channels set to loop) and readies one clip per entry of the
    // clip list. Called by the scene before the first sound.
    void CreateChannels(int shotCount, int loopCount);
    // Synthesises every clip on a thread of its own, so neither the start nor a play waits for
    // one: at once when the output is heard, else once a heard one starts. A sound asked for before
    // its clip is done makes it there and then.
    void LoadClips();
    // Makes the clips now if they were waiting, and waits until they are done (for measurements
    // that must not count their making).
    void WaitForClips();
    bool makingClips() const { return making_.valid(); }

    void Awake() override;
    void OnDestroy() override;

    std::shared_ptr<const ::AudioList> AudioList;
    std::vector<platform::AudioChannel*> SEShotSource;
    std::vector<platform::AudioChannel*> SELoopSource;
    bool Mute = false;

private:
    platform::Subscriptions listening_;  // the facts of the play this manager shows
    std::vector<platform::AudioChannel*>* Pool(SEPattern pattern);
    const std::vector<platform::AudioChannel*>* Pool(SEPattern pattern) const;

    // The clip for a sound, made on first use; nullptr when the list has none at that index.
    const platform::SoundClip* Clip(size_t index);
    void StartMakingClips();
    // Takes the clips made on the thread, once they are all done.
    void CollectClips(bool wait);
    std::vector<std::shared_ptr<const platform::SoundClip>> clips_;
    std::future<std::vector<std::shared_ptr<const platform::SoundClip>>> making_;
    // The pending free of each one-shot channel; a manual StopSE cancels it so the stale call
    // cannot cut off a sound that took the channel afterwards.
    std::vector<int> shotGeneration_;
    std::vector<platform::Tween> shotFrees_;
};

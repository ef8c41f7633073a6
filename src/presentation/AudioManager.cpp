#include "presentation/AudioManager.h"

#include <chrono>

#include "data/AudioList.h"
#include "field/PlanetStatus.h"
#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Log.h"
#include "platform/core/WorkerLaunch.h"
#include "platform/motion/TweenService.h"
#include "play/GameManager.h"

void AudioManager::Awake() {
    instance = this;
    listening_.Add(GameManager::ShotFired, [this] {
        if (instance != this) return;
        PlaySE(SE::Beam1, SEPattern::Shot, 1.0f);
        PlaySE(SE::Beam2, SEPattern::Shot, 1.0f);
    });
    listening_.Add(PlanetStatus::BeamContact, [this](const PlanetStatus&, PlanetStatus::Contact contact) {
        if (instance == this && contact == PlanetStatus::Contact::BossGrinding) {
            PlaySE(SE::IronBall, SEPattern::Shot, 0.4f);
        }
    });
    listening_.Add(PlanetStatus::TargetBroke, [this](const PlanetStatus& target, int) {
        if (instance != this) return;
        if (target.BossFlg) {
            PlaySE(SE::Hit_l, SEPattern::Shot, 1.0f);
        } else {
            PlaySE(SE::Hit_m, SEPattern::Shot, 0.4f);
        }
    });
}

void AudioManager::OnDestroy() {
    // Pending frees must not outlive the manager.
    for (platform::Tween& free : shotFrees_) free.Kill();
    listening_.Clear();
    if (instance == this) instance = nullptr;
}

void AudioManager::CreateChannels(int shotCount, int loopCount) {
    platform::AudioSystem* audio = services().audio;
    if (!audio) return;
    for (int i = 0; i < shotCount; ++i) {
        platform::AudioChannel& c = audio->CreateChannel();
        c.SetLoop(false);
        SEShotSource.push_back(&c);
        shotGeneration_.push_back(0);
        shotFrees_.emplace_back();
    }
    for (int i = 0; i < loopCount; ++i) {
        platform::AudioChannel& c = audio->CreateChannel();
        c.SetLoop(true);
        SELoopSource.push_back(&c);
    }
}

void AudioManager::LoadClips() {
    CollectClips(true);
    clips_.clear();
    if (!AudioList) return;
    clips_.resize(AudioList->clip.size());
    // Until something is heard no clip is needed before its sound is played, so the clips wait for
    // a heard output: a window's device starts after its first frame, which then neither waits for
    // them nor holds them. A silent run makes each clip when it is first played.
    platform::AudioSystem* audio = services().audio;
    if (audio && !audio->output().heard()) {
        listening_.Add(audio->HeardOutputStarted, [this] { StartMakingClips(); });
        return;
    }
    StartMakingClips();
}

void AudioManager::StartMakingClips() {
    if (making_.valid() || !AudioList) return;
    // Clips are made once per process and shared, so a later scene finds them at once.
    making_ = std::async(platform::kWorkerLaunch, [list = AudioList] {
        std::vector<std::shared_ptr<const platform::SoundClip>> made;
        made.reserve(list->clip.size());
        for (const auto& def : list->clip) made.push_back(platform::SoundClip::Shared(def));
        return made;
    });
}

void AudioManager::WaitForClips() {
    StartMakingClips();
    CollectClips(true);
}

void AudioManager::CollectClips(bool wait) {
    if (!making_.valid()) return;
    if (!wait && !platform::WorkerReady(making_)) return;
    std::vector<std::shared_ptr<const platform::SoundClip>> made = making_.get();
    for (size_t i = 0; i < made.size() && i < clips_.size(); ++i) {
        if (!clips_[i]) clips_[i] = std::move(made[i]);
    }
}

const platform::SoundClip* AudioManager::Clip(size_t index) {
    if (index >= clips_.size()) return nullptr;
    if (!clips_[index]) CollectClips(false);
    if (!clips_[index] && AudioList && index < AudioList->clip.size()) {
        clips_[index] = platform::SoundClip::Shared(AudioList->clip[index]);
    }
    return clips_[index].get();
}

std::vector<platform::AudioChannel*>* AudioManager::Pool(SEPattern pattern) {
    switch (pattern) {
        case SEPattern::Shot:
            return &SEShotSource;
        case SEPattern::Loop:
            return &SELoopSource;
    }
    return nullptr;
}

const std::vector<platform::AudioChannel*>* AudioManager::Pool(SEPattern pattern) const {
    return const_cast<AudioManager*>(this)->Pool(pattern);
}

int AudioManager::GetNullSESourceNo(SEPattern pattern) const {
    const auto* pool = Pool(pattern);
    if (!pool) return -1;
    for (size_t i = 0; i < pool->size(); ++i) {
        if (!(*pool)[i]->hasClip()) return static_cast<int>(i);
    }
    return -1;
}

int AudioManager::PlaySE(SE name, SEPattern pattern, float vol) {
    if (Mute) return -1;
    const auto index = static_cast<size_t>(name);
    if (static_cast<int>(name) < 0 || !Clip(index)) {
        platform::Log::Warning("AudioManager: no clip for sound " + std::to_string(static_cast<int>(name)));
        return -1;
    }
    const std::shared_ptr<const platform::SoundClip>& clip = clips_[index];
    const int no = GetNullSESourceNo(pattern);
    if (no < 0) return -1;
    platform::AudioChannel& channel = *(*Pool(pattern))[static_cast<size_t>(no)];
    channel.SetVolume(vol);
    channel.SetClip(clip);
    channel.Play();
    if (pattern == SEPattern::Shot) {
        // The free counts real time so slow motion neither stretches nor cuts the sound.
        const int expected = shotGeneration_[static_cast<size_t>(no)];
        if (services().tweens) {
            // A channel is only lent again once stopped, and stopping it makes any free still
            // pending a no-op; so only the latest free of a channel is kept, to cancel it in OnDestroy.
            platform::Tween& free = shotFrees_[static_cast<size_t>(no)];
            free.Kill();
            free = services().tweens->DelayedCall(
                clip->length(), platform::TimeBase::Real, [this, no, expected] {
                    if (shotGeneration_[static_cast<size_t>(no)] == expected) StopSE(no, SEPattern::Shot);
                });
        }
    }
    return no;
}

void AudioManager::ChangeSoundVolume(int no, SEPattern pattern, float volume) {
    auto* pool = Pool(pattern);
    if (!pool || no < 0 || static_cast<size_t>(no) >= pool->size()) return;
    (*pool)[static_cast<size_t>(no)]->SetVolume(volume);
}

void AudioManager::StopSE(int no, SEPattern pattern) {
    auto* pool = Pool(pattern);
    if (!pool || no < 0 || static_cast<size_t>(no) >= pool->size()) return;
    platform::AudioChannel& channel = *(*pool)[static_cast<size_t>(no)];
    channel.Stop();
    channel.SetClip(nullptr);
    if (pattern == SEPattern::Shot) ++shotGeneration_[static_cast<size_t>(no)];
}

void AudioManager::SoundEnableChange(bool set) {
    Mute = !set;
}

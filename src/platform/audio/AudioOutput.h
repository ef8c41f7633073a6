#pragma once

namespace platform {

class AudioSystem;

// Where the mixed sound goes. A device pulls samples with AudioSystem::Mix from its own thread; the
// silent output instead advances the channels by the frame's real time, so a headless run and a
// test hear nothing but see channels finish exactly as they would with speakers.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Begins taking sound from the system; false when the output cannot play (the system then
    // carries on, silent, and says so in the log).
    virtual bool Start(AudioSystem& system) = 0;
    // Stops taking sound; after it returns Mix is no longer called from the output's thread.
    virtual void Stop() = 0;
    // Main thread, once a frame, with the real (unscaled) frame time.
    virtual void Update(float realDt) { (void)realDt; }
    virtual const char* name() const = 0;
    // False for an output nobody hears, which needs no sound made before it is played.
    virtual bool heard() const { return true; }
};

}  // namespace platform

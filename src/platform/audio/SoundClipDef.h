#pragma once

#include <string>
#include <vector>

namespace platform {

// How a sound effect is made: no sample files are shipped, every clip is synthesised from this
// description when the audio system loads it. A clip is the sum of its layers.
struct SoundClipDef {
    enum class Wave : int { Sine = 0, Square = 1, Saw = 2, Triangle = 3, Noise = 4 };

    struct Layer {
        Wave wave = Wave::Sine;
        float startHz = 440.0f;     // pitch at the start of the layer
        float endHz = 440.0f;       // pitch at its end; the sweep is exponential
        float delay = 0.0f;         // seconds from the clip's start
        float length = 0.2f;        // seconds
        float attack = 0.005f;      // seconds to full level
        float decay = 0.05f;        // seconds from full level to the sustain level
        float sustain = 0.7f;       // level 0..1 held until the release
        float release = 0.05f;      // seconds to silence at the layer's end
        float volume = 1.0f;        // 0..1
        float vibratoHz = 0.0f;     // pitch wobble rate; 0 for none
        float vibratoDepth = 0.0f;  // fraction of the pitch
    };

    std::string name;
    std::vector<Layer> layers;
    // For loops: the clip is written to repeat without a click at its seam.
    bool loopable = false;
};

}  // namespace platform

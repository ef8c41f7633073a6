/*
 * Reads the sound clip list from JSON into synthesiser layers. Load walks the clips and hands each
 * layer to ReadLayer, which requires the wave and lets the other fields fall back to defaults. A
 * bad value ends the parse through Fail or a range check.
 */
#include "data/AudioList.h"

#include <array>

#include "data/JsonFields.h"

namespace {

// The position in names is cast straight to the enum, so the array must keep the order of Wave's
// values; "Saw" is found at index 2 and becomes value 2. Fail does not return, so there is no
// value after it.
platform::SoundClipDef::Wave ReadWave(const JsonFields& f) {
    static constexpr std::array<const char*, 5> names = {"Sine", "Square", "Saw", "Triangle", "Noise"};
    const std::string text = f.AsString();
    for (size_t i = 0; i < names.size(); ++i) {
        if (text == names[i]) return static_cast<platform::SoundClipDef::Wave>(i);
    }
    f.Fail("expected one of Sine, Square, Saw, Triangle, Noise");
}

// Layer fields other than the wave may be left out; they then keep the defaults of a layer.
// Times and levels are at least 0, pitches above 0.
void ReadOptional(const JsonFields& f, const char* name, float& value, float max = JsonFields::kFloatMax) {
    if (f.Has(name)) value = f.FloatIn(name, 0.0f, max);
}
void ReadPitch(const JsonFields& f, const char* name, float& value) {
    if (f.Has(name)) value = f.FloatAbove(name, 0.0f);
}

platform::SoundClipDef::Layer ReadLayer(const JsonFields& f) {
    platform::SoundClipDef::Layer l;
    l.wave = ReadWave(f.Field("wave"));
    ReadPitch(f, "startHz", l.startHz);
    // Must stand between the two pitch reads: a layer with startHz 440 and no endHz then ends at
    // 440, a steady tone, while a given endHz overwrites the copy.
    l.endHz = l.startHz;
    ReadPitch(f, "endHz", l.endHz);
    ReadOptional(f, "delay", l.delay);
    ReadOptional(f, "length", l.length);
    ReadOptional(f, "attack", l.attack);
    ReadOptional(f, "decay", l.decay);
    ReadOptional(f, "sustain", l.sustain, 1.0f);
    ReadOptional(f, "release", l.release);
    ReadOptional(f, "volume", l.volume, 1.0f);
    ReadOptional(f, "vibratoHz", l.vibratoHz);
    ReadOptional(f, "vibratoDepth", l.vibratoDepth, 1.0f);
    return l;
}

}  // namespace

std::shared_ptr<const AudioList> AudioList::Load(platform::DataAssetLoader& loader, const std::string& path) {
    return loader.Load<AudioList>(path, [](const nlohmann::json& doc) {
        AudioList asset;
        // List order is kept, because clips are looked up by position.
        asset.clip = JsonFields(doc, "").List<platform::SoundClipDef>("clip", [](const JsonFields& f) {
            platform::SoundClipDef def;
            def.name = f.String("name");
            def.loopable = f.Bool("loopable");
            def.layers = f.List<platform::SoundClipDef::Layer>("layers", ReadLayer);
            return def;
        });
        return asset;
    });
}

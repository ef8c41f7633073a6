// One data file replaced by the input, read by the game's own reader for it. The first byte picks
// the file. Oracle: the reader either accepts the file or refuses it with a named field and rule;
// it never crashes, hangs, or runs into undefined behaviour.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bridges/DesktopCommonPlugin.h"
#include "data/AudioList.h"
#include "data/BeamColor.h"
#include "data/PlayerAnimator.h"
#include "data/SpaceColor.h"
#include "data/StatusParameter.h"
#include "data/actionList.h"
#include "data/bonusPrice.h"
#include "data/levelUpScore.h"
#include "data/planetCreate.h"
#include "data/skinList.h"
#include "field/FieldConfig.h"
#include "platform/assets/DataAssetLoader.h"
#include "platform/core/Log.h"
#include "scene/SceneValues.h"

namespace {

using Loader = platform::DataAssetLoader;

// The path is relative to the root and has no extension. It names the file to write and is also
// what each reported fault's path must equal.
struct Reader {
    const char* path;
    std::function<void(Loader&)> read;
};

// The position in this table is what an input's first byte selects, so inserting or reordering
// entries changes which reader a saved input reaches. With 16 entries, a first byte of 19 gives 19
// % 16 = 3, the bonusPrice reader.
const Reader kReaders[] = {
    {"Sheets/skinList", [](Loader& l) { skinList::Load(l); }},
    {"Sheets/actionList", [](Loader& l) { actionList::Load(l); }},
    {"Sheets/levelUpScore", [](Loader& l) { levelUpScore::Load(l); }},
    {"Sheets/bonusPrice", [](Loader& l) { bonusPrice::Load(l); }},
    {"Sheets/planetCreate", [](Loader& l) { planetCreate::Load(l); }},
    {"params/StatusParameter", [](Loader& l) { StatusParameter::Load(l); }},
    {"params/BeamColor", [](Loader& l) { BeamColor::Load(l); }},
    {"params/SpaceColor", [](Loader& l) { SpaceColor::Load(l); }},
    {"params/PlayerAnimator", [](Loader& l) { PlayerAnimator::Load(l); }},
    {"params/AudioList", [](Loader& l) { AudioList::Load(l); }},
    {"scene/foundation", [](Loader& l) { scene::LoadSaveValues(l); }},
    {"scene/field", [](Loader& l) { FieldConfig::Load(l); }},
    {"scene/presentation", [](Loader& l) { scene::LoadPresentationValues(l); }},
    {"scene/interface", [](Loader& l) { scene::LoadInterfaceValues(l); }},
    {"scene/rewards", [](Loader& l) { scene::LoadRewardValues(l); }},
    {"scene/plugin", [](Loader& l) { DesktopCommonPlugin::LoadSettings(l); }},
};
constexpr size_t kReaderCount = sizeof(kReaders) / sizeof(kReaders[0]);

// Makes the directories on the first call and returns the same path afterwards. The process id
// keeps fuzzers running side by side from overwriting each other's files.
const std::string& Root() {
    static const std::string root = [] {
        namespace fs = std::filesystem;
        const fs::path dir = fs::temp_directory_path() / ("starvane-fuzz-data-" + std::to_string(::getpid()));
        // These must cover every folder prefix used in kReaders, because opening an output stream
        // does not create missing directories.
        for (const char* sub : {"Sheets", "params", "scene"}) fs::create_directories(dir / sub);
        return dir.string();
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static, so it is built on the first input and stays in place for the ones that follow.
    static platform::LogSilencer quiet;
    // An empty input has no byte to choose a reader with. A single byte is enough, and gives that
    // reader an empty file.
    if (size == 0) return 0;
    const Reader& reader = kReaders[data[0] % kReaderCount];
    {
        // The inner scope closes the stream, flushing the bytes to disk before the loader opens
        // the file. Truncating removes the tail of a longer earlier input.
        std::ofstream out(Root() + "/" + reader.path + ".json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    // A new loader for each input keeps one input's faults out of the next one's check.
    Loader loader(Root());
    reader.read(loader);
    for (const auto& fault : loader.faults()) {
        // Aborting is what makes the fuzzer record the input as a failure; a refusal that names
        // its place, rule and file passes.
        if (fault.pointer.empty() || fault.rule.empty() || fault.path != reader.path) std::abort();
    }
    return 0;
}

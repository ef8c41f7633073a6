#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "scene/GameScene.h"

struct Replay;
class ReplayClock;
namespace platform {
class MemoryPrefStore;
}

namespace run {

// Exit codes of a replay run.
constexpr int kReplaySame = 0;
constexpr int kReplayDiffers = 1;     // a stored state hash did not match
constexpr int kReplayUnreadable = 3;  // not a replay, another version, cut short or damaged

// The game a replay was recorded in, rebuilt from its header: the recorded save in a store of its
// own (the player's save is never touched), the seed, the recorded start time, the developer
// tools if they were on. Nothing is written anywhere.
struct ReplayGame {
    std::unique_ptr<platform::MemoryPrefStore> store;
    std::unique_ptr<ReplayClock> clock;
    scene::GameSceneOptions options;
};
ReplayGame ReplayGameFor(const Replay& replay, const std::string& assetRoot = STARVANE_SOURCE_ASSET_DIR);

// Plays a replay headless, as fast as it goes, and reports on `out`: the frames and hashes that
// matched, or the first frame that differs and which parts of the state differ.
int RunReplay(const Replay& replay, std::ostream& out,
              const std::string& assetRoot = STARVANE_SOURCE_ASSET_DIR);
// The same from a file; a file that cannot be read as a replay gives one error line.
int RunReplayFile(const std::string& path, std::ostream& out,
                  const std::string& assetRoot = STARVANE_SOURCE_ASSET_DIR);

}  // namespace run

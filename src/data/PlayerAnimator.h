#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class DataAssetLoader;
}

// The player's animation controllers, as asset addresses ("Animator/Player_01") resolved by the
// address loader; entry playerAnimatorNo - 1 of an action row is used while that action is chosen.
class PlayerAnimator {
public:
    std::vector<std::string> CharacterAnimator;

    static std::shared_ptr<const PlayerAnimator> Load(platform::DataAssetLoader& loader,
                                                      const std::string& path = "params/PlayerAnimator");
};

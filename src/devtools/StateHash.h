#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Scene;
}

// A fingerprint of the game's state in parts, so two runs that should be the same can say where
// they parted: the statuses and level, the coins, the scores, the beam, the targets, the random
// source and the play's progress. Floats are hashed by their bits: equal means identical.
struct StateHash {
    enum class Part : int { statuses = 0, coins, score, beam, targets, random, play, count };
    static constexpr size_t kParts = static_cast<size_t>(Part::count);

    std::array<uint64_t, kParts> parts{};

    static StateHash Of(const platform::Scene& scene);
    static std::string_view PartName(Part part);
    static std::optional<Part> PartFromName(std::string_view name);

    // The names of the parts that differ, in part order.
    std::vector<std::string_view> Differences(const StateHash& other) const;
    bool operator==(const StateHash& other) const = default;

    static std::string Hex(uint64_t value);
    static std::optional<uint64_t> FromHex(std::string_view text);
};

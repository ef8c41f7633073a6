/*
 * Reduces the game's state to one 64-bit hash per part, so that a recorded run and its replay can
 * be compared and the differing part named. StateHash::Of reads the global managers, the scene's
 * targets and the random source, and feeds each value into the Fnv of its part. The fields chosen,
 * their types and their order all shape the result, so changing any of them makes hashes stored
 * earlier stop matching.
 */
#include "devtools/StateHash.h"

#include <charconv>
#include <cstring>

#include "economy/StatusManager.h"
#include "field/BulletBeam.h"
#include "field/MoveManager.h"
#include "field/PlanetStatus.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/PathFollower.h"
#include "play/GameManager.h"
#include "play/StateManager.h"
#include "save/SavePrefs.h"
#include "screens/UIManager.h"

namespace {

// Indexed by Part, so the order has to follow the enum: a swap would report the wrong part, and a
// name left out would leave the last entry empty.
constexpr std::array<std::string_view, StateHash::kParts> kNames = {"statuses", "coins",  "score", "beam",
                                                                    "targets",  "random", "play"};

// FNV-1a, 64-bit: plenty to tell states apart, and the same on every machine.
class Fnv {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            h_ ^= p[i];
            h_ *= 1099511628211ull;
        }
    }
    template <typename T>
    void Add(T value) {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
        // The value's own bytes are hashed, so the width of T counts: changing a field from int to
        // int64_t changes the hash. 0.0f and -0.0f differ here although they compare equal.
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        Bytes(bytes, sizeof(T));
    }
    void Add(std::string_view text) {
        // The length goes first to keep the borders between texts: "ab" then "c" feeds other bytes
        // than "a" then "bc".
        Add(text.size());
        Bytes(text.data(), text.size());
    }
    void Add(platform::Vec3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 14695981039346656037ull;
};

}  // namespace

std::string_view StateHash::PartName(Part part) {
    const auto i = static_cast<size_t>(part);
    return i < kParts ? kNames[i] : std::string_view{};
}

std::optional<StateHash::Part> StateHash::PartFromName(std::string_view name) {
    for (size_t i = 0; i < kParts; ++i) {
        if (kNames[i] == name) return static_cast<Part>(i);
    }
    return std::nullopt;
}

std::vector<std::string_view> StateHash::Differences(const StateHash& other) const {
    std::vector<std::string_view> out;
    for (size_t i = 0; i < kParts; ++i) {
        if (parts[i] != other.parts[i]) out.push_back(kNames[i]);
    }
    return out;
}

std::string StateHash::Hex(uint64_t value) {
    char text[17];
    static const char* digits = "0123456789abcdef";
    // Filled from the right with leading zeros, so 0x1f gives fourteen zeros and then 1f. FromHex
    // accepts only this length of 16.
    for (int i = 15; i >= 0; --i) {
        text[i] = digits[value & 0xF];
        value >>= 4;
    }
    text[16] = '\0';
    return text;
}

std::optional<uint64_t> StateHash::FromHex(std::string_view text) {
    if (text.size() != 16) return std::nullopt;
    uint64_t value = 0;
    // Sixteen hex digits fit 64 bits exactly, so overflow cannot occur. Parsing stops at the first
    // other character, such as the x of a 0x prefix, and the ptr check then refuses the text.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

StateHash StateHash::Of(const platform::Scene& scene) {
    // One hasher per part keeps a difference in one from spreading to the others. A manager that
    // does not exist simply adds nothing.
    std::array<Fnv, kParts> h;
    auto at = [&h](Part p) -> Fnv& { return h[static_cast<size_t>(p)]; };

    if (const SavePrefs* save = SavePrefs::instance) {
        Fnv& s = at(Part::statuses);
        s.Add(save->level);
        s.Add(save->strengthLevel);
        s.Add(save->speedLevel);
        s.Add(save->staminaLevel);
        s.Add(save->offlineLevel);
        s.Add(save->playCount);
        at(Part::coins).Add(save->coin);
        at(Part::score).Add(save->highScore);
    }
    if (const StatusManager* status = StatusManager::instance) at(Part::score).Add(status->currentScore);

    if (const GameManager* game = GameManager::instance) {
        Fnv& b = at(Part::beam);
        b.Add(game->countBeamLifespan);
        b.Add(game->setBeamPower);
        b.Add(game->setBeamScale);
        b.Add(game->setBeamSpeed);
        b.Add(game->setbeamLifespan);
        b.Add(game->beamHitFlg);
        if (game->beam) b.Add(game->beam->gameObject().node().position());
        if (game->MoveManager && game->MoveManager->follower) {
            b.Add(game->MoveManager->follower->distanceTravelled);
            b.Add(game->MoveManager->follower->speed);
        }
        Fnv& p = at(Part::play);
        p.Add(game->planetCreateCount);
        p.Add(game->planetBreakCount);
        p.Add(game->currentTrack);
        p.Add(game->beamStart);
    }
    if (const StateManager* state = StateManager::instance) at(Part::play).Add(state->GetCurrentState());
    if (const UIManager* ui = UIManager::instance) at(Part::play).Add(ui->UIMainStateSet);

    std::vector<PlanetStatus*> targets;
    for (const auto& root : scene.roots()) root->GetComponentsInChildren<PlanetStatus>(targets, true);
    Fnv& t = at(Part::targets);
    // The count goes first, then the targets in the order of the walk: two targets with HP 3 and 5
    // hash differently from 5 and 3.
    t.Add(targets.size());
    for (const PlanetStatus* target : targets) {
        t.Add(target->gameObject().activeInHierarchy());
        t.Add(target->DieFlg);
        t.Add(target->planetHP);
    }

    // The explicit string_view selects the text overload; a std::string passed as it is would
    // match the template better and fail its static_assert.
    if (const platform::Random* random = scene.services().random)
        at(Part::random).Add(std::string_view(random->State()));

    StateHash out;
    for (size_t i = 0; i < kParts; ++i) out.parts[i] = h[i].value();
    return out;
}

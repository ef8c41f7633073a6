#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameContext.h"
#include "platform/core/Types.h"
#include "platform/graphics/MaterialHandle.h"
#include "platform/motion/Tween.h"

class PlanetBreakFxSet;
namespace platform {
class Renderer;
}

// Two pools of break effects, meteorites and boss planets. A broken target borrows one for a fixed
// time; when every effect of a pool is busy the first one is cut short and reused.
class FxManager : public platform::Component {
public:
    static inline platform::InstanceSlot<FxManager> instance;
    static constexpr size_t kBreakFxCount = 10;
    static constexpr size_t kBreakPlanetFxCount = 5;

    void SetBreakFx(platform::Vec3 pos, platform::Vec3 scale, platform::MaterialHandle mat);
    void SetBreakPlanetFx(platform::Vec3 pos, platform::Vec3 scale, platform::MaterialHandle mat);
    int GetPoolFx() const;
    int GetPoolPlanetFx() const;

    void Awake() override;
    void OnDestroy() override;

    // Scene references; the renderer arrays are found on the effects' emitters when created.
    std::array<PlanetBreakFxSet*, kBreakFxCount> breakFx{};
    std::array<platform::Renderer*, kBreakFxCount> BlockFx{};
    std::array<PlanetBreakFxSet*, kBreakPlanetFxCount> breakPlanetFx{};
    std::array<platform::Renderer*, kBreakPlanetFxCount> BlockPlanetFx{};

    float breakFxTime = 1.3f;        // game time
    float breakPlanetFxTime = 2.0f;  // game time

private:
    platform::Subscriptions listening_;  // the facts of the play this manager shows
    // Each entry's pending return to the pool. A reused entry drops the old one, or the first
    // break's timer would switch off the restarted effect early.
    std::array<platform::Tween, kBreakFxCount> breakTimers_{};
    std::array<platform::Tween, kBreakPlanetFxCount> planetTimers_{};
};

/*
 * Shows a break effect wherever a planet reports that it broke. Awake looks up the renderers and
 * subscribes to PlanetStatus::BreakEffect; the callback picks the boss or the ordinary pool, and
 * Lend places the effect, dresses it in the target's material and schedules its switch-off. An
 * effect's active flag is the only record of whether it is in use, so code outside must not toggle
 * it.
 */
#include "presentation/FxManager.h"

#include "field/PlanetStatus.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/graphics/Renderer.h"
#include "platform/motion/TweenService.h"
#include "presentation/PlanetBreakFxSet.h"

namespace {

// Empty entries are skipped. Index 0 is also the answer when nothing is idle, and Lend checks that
// entry again before using it.
template <size_t N>
int FirstIdle(const std::array<PlanetBreakFxSet*, N>& pool) {
    for (size_t i = 0; i < N; ++i) {
        if (pool[i] && !pool[i]->gameObject().activeSelf()) return static_cast<int>(i);
    }
    return 0;
}

template <size_t N>
void Lend(const platform::Services& services, const platform::SceneObject& owner,
          const std::array<PlanetBreakFxSet*, N>& pool, const std::array<platform::Renderer*, N>& renderers,
          std::array<platform::Tween, N>& timers, int index, platform::Vec3 pos, platform::Vec3 scale,
          const platform::MaterialHandle& mat, float seconds) {
    const auto i = static_cast<size_t>(index);
    if (i >= N || !pool[i]) return;
    platform::SceneObject& fx = pool[i]->gameObject();
    timers[i].Kill();
    // Switched off first so that an effect still playing goes through a full off and on and starts
    // over. Position, scale and material are set in between, before it shows.
    fx.SetActive(false);
    fx.node().localPosition = pos;
    fx.node().localScale = scale;
    if (renderers[i]) renderers[i]->sharedMaterial = mat;
    fx.SetActive(true);
    if (!services.tweens) return;
    platform::SceneObject* target = &fx;
    timers[i] = services.tweens->DelayedCall(seconds, platform::TimeBase::Game,
                                             [target] { target->SetActive(false); });
    timers[i].BindTo(owner);
}

template <size_t N>
void FindRenderers(const std::array<PlanetBreakFxSet*, N>& pool,
                   std::array<platform::Renderer*, N>& renderers) {
    for (size_t i = 0; i < N; ++i) {
        // Cleared first, so an entry without a box effect holds nullptr and Lend leaves its
        // material alone.
        renderers[i] = nullptr;
        const PlanetBreakFxSet* set = pool[i];
        if (set && set->boxBreakFx)
            renderers[i] = set->boxBreakFx->gameObject().GetComponent<platform::Renderer>();
    }
}

}  // namespace

void FxManager::Awake() {
    instance = this;
    FindRenderers(breakFx, BlockFx);
    FindRenderers(breakPlanetFx, BlockPlanetFx);
    listening_.Add(PlanetStatus::BreakEffect, [this](const PlanetStatus& target) {
        // Only the manager currently in the slot answers, so two of them alive at once do not both
        // show the same break.
        if (instance != this) return;
        const platform::SceneNode& node = target.gameObject().node();
        const platform::MaterialHandle material =
            target.meshRenderer ? target.meshRenderer->sharedMaterial : platform::MaterialHandle{};
        if (target.BossFlg) {
            SetBreakPlanetFx(node.position(), node.localScale, material);
        } else {
            SetBreakFx(node.position(), node.localScale, material);
        }
    });
}

void FxManager::OnDestroy() {
    listening_.Clear();
    // The pending calls hold plain pointers to the effects, so they are cancelled before this
    // manager goes.
    for (auto& t : breakTimers_) t.Kill();
    for (auto& t : planetTimers_) t.Kill();
    // Leaves the slot alone if another manager has already taken it.
    if (instance == this) instance = nullptr;
}

int FxManager::GetPoolFx() const {
    return FirstIdle(breakFx);
}

int FxManager::GetPoolPlanetFx() const {
    return FirstIdle(breakPlanetFx);
}

void FxManager::SetBreakFx(platform::Vec3 pos, platform::Vec3 scale, platform::MaterialHandle mat) {
    Lend(services(), gameObject(), breakFx, BlockFx, breakTimers_, GetPoolFx(), pos, scale, mat, breakFxTime);
}

void FxManager::SetBreakPlanetFx(platform::Vec3 pos, platform::Vec3 scale, platform::MaterialHandle mat) {
    Lend(services(), gameObject(), breakPlanetFx, BlockPlanetFx, planetTimers_, GetPoolPlanetFx(), pos, scale,
         mat, breakPlanetFxTime);
}

/*
 * Turns sky events and broken bosses into changes on shared material properties. Awake subscribes,
 * and the handlers lead to two kinds of work: ChangeSkybox blends between title sky and space
 * through kChangeSpace, while ChangeSpaceColors moves the colour theme on through ThemeAfter and
 * ThemeColor. Running tweens are kept in one slot per property, so a new change first kills the
 * one it replaces. countNum carries the layer sequence from one boss step to the next until
 * resetSkybox starts it over.
 */
#include "presentation/BackgroundManager.h"

#include <string>
#include <vector>

#include "data/SpaceColor.h"
#include "field/PlanetStatus.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Renderer.h"
#include "platform/motion/TweenService.h"
#include "play/GameManager.h"
#include "presentation/BackgroundSettings.h"
#include "save/SavePrefs.h"

const std::array<std::string, 5> BackgroundManager::kSelectSpace{
    "_SelectSpace0", "_SelectSpace1", "_SelectSpace2", "_SelectSpace3", "_SelectSpace4"};

void BackgroundManager::Awake() {
    instance = this;
    skyboxMat.SetFloat(kChangeSpace, 0.0f);
    listening_.Add(GameManager::SkyChanged, [this](GameManager::Sky sky) {
        // Only the current instance reacts. A manager whose place a later Awake took stays
        // subscribed until OnDestroy but does nothing.
        if (instance != this) return;
        switch (sky) {
            case GameManager::Sky::Reset:
                resetSkybox();
                break;
            case GameManager::Sky::Background:
                SetBackGround();
                break;
            case GameManager::Sky::Open:
                ChangeSkybox(1.0f, 1.0f);
                break;
            case GameManager::Sky::OpenColor:
                ChangeSkyboxColor(-1, 1.0f);
                break;
        }
    });
    // The colours move on by the bosses broken before this one.
    listening_.Add(PlanetStatus::TargetBroke, [this](const PlanetStatus& target, int bossesBefore) {
        // The first boss arrives with 0, which ThemeAfter maps to entry 1, because entry 0 is the
        // opening theme set with -1.
        if (instance == this && target.BossFlg && bossesBefore >= 0) ChangeSpaceColors(bossesBefore, 0.5f);
    });
}

void BackgroundManager::OnDestroy() {
    // The listeners go first so that no event can start a tween after the kills. The blend's
    // callbacks capture this, so that tween must not outlive the component.
    listening_.Clear();
    changeSpaceTween_.Kill();
    spaceColorTween_.Kill();
    for (auto& t : selectTweens_) t.Kill();
    for (auto& t : surfaceTweens_) t.Kill();
    if (instance == this) instance = nullptr;
}

int BackgroundManager::ThemeAfter(int num) const {
    // (num + 1) mod 10 taken non-negative, so a stray step below -1 still names a theme.
    const int entry = ((num + 1) % 10 + 10) % 10;
    // With the default order, num -1 gives entry 0 and theme 0, num 0 gives entry 1 and theme 3,
    // and num 9 wraps round to theme 0 again.
    return colorOrder[static_cast<size_t>(entry)];
}

int BackgroundManager::BackgroundForLevel(int level) {
    // Integer division makes this (level / 10) % 4 for levels from 0 up: 39 gives 3 - 0 = 3, 40
    // gives 4 - 4 = 0 and 57 gives 5 - 4 = 1.
    return level / 10 - (level / 40) * 4;
}

platform::Tween BackgroundManager::TweenFloat(platform::Tween& slot, platform::MaterialHandle mat,
                                              const std::string& property, float end, float speed) {
    // Killed before the service check, so an older tween cannot overwrite the value that is set
    // directly when there is no tween service.
    slot.Kill();
    auto* tweens = services().tweens;
    if (!tweens) {
        mat.SetFloat(property, end);
        return {};
    }
    slot = tweens->Float(mat, property, end, speed);
    slot.BindTo(gameObject());
    return slot;
}

void BackgroundManager::TweenColor(platform::Tween& slot, platform::MaterialHandle mat,
                                   const std::string& property, platform::Rgba end, float speed) {
    slot.Kill();
    auto* tweens = services().tweens;
    if (!tweens) {
        mat.SetColor(property, end);
        return;
    }
    slot = tweens->Color(mat, property, end, speed);
    slot.BindTo(gameObject());
}

bool BackgroundManager::ThemeColor(const std::vector<platform::Rgba>* list, int t,
                                   platform::Rgba& out) const {
    // out is written only on success, so a caller must skip its colour when this returns false. A
    // null list, as passed when SpaceColor is not set, is refused in the same way.
    if (!list || t < 0 || static_cast<size_t>(t) >= list->size()) {
        platform::Log::Warning("BackgroundManager: SpaceColor has no theme " + std::to_string(t));
        return false;
    }
    out = (*list)[static_cast<size_t>(t)];
    return true;
}

void BackgroundManager::ChangeSkybox(float change, float speed) {
    // The blend starts from the value the material holds now, so one that interrupts another
    // carries on from there without a jump.
    move = skyboxMat.GetFloat(kChangeSpace);
    changeSpaceTween_.Kill();
    if (auto* tweens = services().tweens) {
        // The material the blend writes stays the one it began on, even if the skybox's changes.
        changeSpaceMat_ = skyboxMat;
        changeSpaceTween_ = tweens->To<float>([this] { return move; },
                                              [this](float v) {
                                                  move = v;
                                                  changeSpaceMat_.SetFloat(kChangeSpace, v);
                                              },
                                              change, speed);
        changeSpaceTween_.BindTo(gameObject());
    } else {
        move = change;
        skyboxMat.SetFloat(kChangeSpace, change);
    }
    // The layers snap back to the first one: a blend in or out always starts from layer 0.
    for (size_t i = 0; i < kSelectSpace.size(); ++i) {
        selectTweens_[i].Kill();
        skyboxMat.SetFloat(kSelectSpace[i], i == 0 ? 1.0f : 0.0f);
    }
}

void BackgroundManager::ChangeSpacebox(int no, float speed) {
    for (size_t i = 0; i < kSelectSpace.size(); ++i) {
        TweenFloat(selectTweens_[i], skyboxMat, kSelectSpace[i], static_cast<int>(i) == no ? 1.0f : 0.0f,
                   speed);
    }
}

void BackgroundManager::SetBackGround() {
    // Without saved preferences the level counts as 1, which gives background 0.
    const int level = SavePrefs::instance ? SavePrefs::instance->GetLevel() : 1;
    SetBackGround(BackgroundForLevel(level));
}

void BackgroundManager::SetBackGround(int num) {
    SetBackGroundNum = num;
    for (size_t i = 0; i < BackGroundObject.size(); ++i) {
        BackgroundSettings* bg = BackGroundObject[i];
        if (!bg) continue;
        // A num that matches no entry hides all the backgrounds and leaves the sky colour as it
        // was.
        const bool shown = static_cast<int>(i) == num;
        bg->gameObject().SetActive(shown);
        if (shown) ChangeStartSkyboxColor(bg->skyboxColor);
    }
}

void BackgroundManager::ChangeStartSkyboxColor(platform::Rgba color) {
    skyboxMat.SetColor(kSkyColor, color);
}

void BackgroundManager::ChangeSkyboxColor(int num, float speed) {
    platform::Rgba color;
    if (ThemeColor(SpaceColor ? &SpaceColor->SpaceColors : nullptr, ThemeAfter(num), color)) {
        TweenColor(spaceColorTween_, skyboxMat, kSpaceColor, color, speed);
    }
    // C++ % keeps the sign of num, so the opening step -1 never changes the layer.
    if (num % 4 == 3) {
        int layer = 0;
        // With spaceFlg set, odd counts pick a layer and even ones return to layer 0. After a
        // reset, num 3 makes countNum 1 and shows layer 1, num 7 goes back to layer 0, and num 11
        // shows layer 3. With the flag off, it is layer 0 each time.
        if (spaceFlg) {
            ++countNum;
            layer = countNum % 2 == 1 ? countNum : 0;
        }
        ChangeSpacebox(layer, 1.0f);
    }
}

void BackgroundManager::ChangeMeteoriteColor(int num, float speed) {
    const int t = ThemeAfter(num);
    const platform::Renderer* meshes[3] = {MeteoriteMesh, CaveMesh, CaveAdditionalMesh};
    const std::vector<platform::Rgba>* lists[3] = {nullptr, nullptr, nullptr};
    if (SpaceColor) {
        lists[0] = &SpaceColor->MeteoriteColors;
        lists[1] = &SpaceColor->CaveColors;
        lists[2] = &SpaceColor->CaveAdditionalColors;
    }
    for (size_t i = 0; i < 3; ++i) {
        platform::Rgba color;
        // A missing mesh or colour skips just that surface. The mesh is tested first, so an unset
        // one does not log a missing theme.
        if (!meshes[i] || !ThemeColor(lists[i], t, color)) continue;
        TweenColor(surfaceTweens_[i], meshes[i]->sharedMaterial, kBaseColor, color, speed);
    }
}

void BackgroundManager::ChangeSpaceColors(int num, float speed) {
    ChangeSkyboxColor(num, speed);
    ChangeMeteoriteColor(num, speed);
}

void BackgroundManager::resetSkybox() {
    spaceFlg = true;
    ChangeSkybox(0.0f, 0.1f);
    // Restarts the layer sequence to match ChangeSkybox, which has just snapped the layers to 0.
    // The space colour is not touched here; it keeps its last theme until ChangeSkyboxColor runs.
    countNum = 0;
    ChangeMeteoriteColor(-1, 0.1f);
}

#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameContext.h"
#include "platform/core/Types.h"
#include "platform/graphics/MaterialHandle.h"
#include "platform/motion/Tween.h"

class BackgroundSettings;
class SpaceColor;
namespace platform {
class Renderer;
}

// Dresses the scene: the title sky picked by the player's level, the space sky after the shot, and
// a colour theme for space, meteorites and caves that moves one step with every broken boss planet.
// All of it lives in shared materials, so targets made later pick up the current theme too.
class BackgroundManager : public platform::Component {
public:
    static inline platform::InstanceSlot<BackgroundManager> instance;

    void ChangeSkybox(float change, float speed);
    void ChangeSpacebox(int no, float speed);
    void SetBackGround();
    void SetBackGround(int num);
    void ChangeStartSkyboxColor(platform::Rgba color);
    void ChangeSkyboxColor(int num, float speed);
    void ChangeMeteoriteColor(int num, float speed);
    void ChangeSpaceColors(int num, float speed);
    void resetSkybox();

    // Theme number after boss step `num` (-1: the first theme).
    int ThemeAfter(int num) const;
    // Title background for a player level: a new one every ten levels, four in turn.
    static int BackgroundForLevel(int level);

    void Awake() override;
    void OnDestroy() override;

    // Sky material properties.
    static constexpr const char* kSkyColor = "_SkyColor";
    static constexpr const char* kSpaceColor = "_SpaceColor";
    static constexpr const char* kChangeSpace = "_ChangeSpace1";
    static const std::array<std::string, 5> kSelectSpace;    // "_SelectSpace0" .. "_SelectSpace4"
    static constexpr const char* kBaseColor = "_BaseColor";  // meteorite and cave materials

    std::shared_ptr<const ::SpaceColor> SpaceColor;
    int countNum = 0;
    bool spaceFlg = true;
    std::array<int, 10> colorOrder{0, 3, 7, 5, 9, 1, 4, 6, 8, 2};
    platform::MaterialHandle skyboxMat;
    platform::Renderer* MeteoriteMesh = nullptr;
    platform::Renderer* CaveMesh = nullptr;
    platform::Renderer* CaveAdditionalMesh = nullptr;
    float move = 0.0f;
    std::array<BackgroundSettings*, 4> BackGroundObject{};
    int SetBackGroundNum = 0;

private:
    platform::Subscriptions listening_;  // the facts of the play this manager shows
    // A new tween of a property replaces the one still running on it; two tweens writing the same
    // property would leave it wherever the longer one ends.
    platform::Tween TweenFloat(platform::Tween& slot, platform::MaterialHandle mat,
                               const std::string& property, float end, float speed);
    void TweenColor(platform::Tween& slot, platform::MaterialHandle mat, const std::string& property,
                    platform::Rgba end, float speed);
    // Theme colour t of one of the SpaceColor arrays; false (logged) when the asset lacks it.
    bool ThemeColor(const std::vector<platform::Rgba>* list, int t, platform::Rgba& out) const;

    platform::Tween changeSpaceTween_;
    platform::MaterialHandle changeSpaceMat_;  // the material the running blend writes
    std::array<platform::Tween, 5> selectTweens_{};
    platform::Tween spaceColorTween_;
    std::array<platform::Tween, 3> surfaceTweens_{};
};

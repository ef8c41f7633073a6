#pragma once

#include <string>

#include "bridges/AdManager.h"
#include "economy/StatusManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Types.h"
#include "platform/motion/Tween.h"

namespace platform {
class SceneObject;
class UiButton;
class UiImage;
class UiText;
}  // namespace platform

// One of the four upgrade buttons at the title: the level of its status and the price of the next
// one, usable while the player holds more coins than that. Now and then it offers its next level for
// a rewarded video instead (the offer moves from button to button after each play).
class StatusButton : public platform::Component {
public:
    void pushStatus();
    void checkPrice();
    void setText();
    void ActiveMovieLevelUpFlg();
    bool GetMovieLevelUpFlg() const { return movieLevelUpFlg; }
    void BtInteractive(bool set);
    void BtInteractiveMovie();
    void LevelUp();
    void movieLevelUp();

    void AdManager_OnFinishLoadRewardVideo();
    void AdManager_RewardVideoComplete(AdManager::RewardType type, bool isSuccess);

    // The video reward that pays this button's level: the status number plus one.
    AdManager::RewardType rewardType() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    StatusManager::Status Status = StatusManager::Status::strength;
    double setPrice = 200;

    // Scene references.
    platform::UiButton* Button = nullptr;
    platform::UiImage* ButtonImage = nullptr;
    platform::UiImage* LineImage = nullptr;
    platform::UiText* level = nullptr;
    std::string lv = "Lv";
    platform::UiText* price = nullptr;
    platform::UiImage* coinImage = nullptr;
    std::string activeImage;  // coin icon pictures (addresses); empty: a plain coin
    std::string disableImage;
    platform::SceneObject* priceGrp = nullptr;
    platform::SceneObject* movieIcon = nullptr;
    platform::SceneObject* levelUpImage = nullptr;

    // Looks.
    platform::Rgba defaultColorBt{1.0f, 1.0f, 1.0f, 1.0f};  // taken from the scene at start
    platform::Rgba defaultColorLine{1.0f, 1.0f, 1.0f, 1.0f};
    platform::Rgba disableColorBt{103.0f / 255.0f, 103.0f / 255.0f, 103.0f / 255.0f, 1.0f};
    platform::Rgba disableColorLine{135.0f / 255.0f, 135.0f / 255.0f, 135.0f / 255.0f, 1.0f};
    // The coin icon's tint in each look when the scene gives no pictures.
    platform::Rgba activeCoinColor{1.0f, 0.8f, 0.2f, 1.0f};
    platform::Rgba disableCoinColor{0.55f, 0.55f, 0.55f, 1.0f};

    bool movieLevelUpFlg = false;
    platform::Tween tween;

private:
    void ShowBadge();
    void MovieIconColor(platform::Rgba color);
    double Coins() const;

    platform::Event<>::Token loadedToken_;
    platform::Event<AdManager::RewardType, bool>::Token videoToken_;
};

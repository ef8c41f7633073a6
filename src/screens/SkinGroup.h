#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Types.h"

class SkinUI;
namespace platform {
class UiImage;
class UiText;
class UiToggle;
class UiToggleGroup;
}  // namespace platform

// One skin on a collection page: its picture, tinted by whether it is owned, its unlock level on
// level pages, a flash while it is new, and a toggle that makes it the player's skin when tapped.
class SkinGroup : public platform::Component {
public:
    void setSkinGroup(const std::string& image, int level, int no, const std::string& pattern);
    void checkSkinGroup();
    void setLevelText();
    void ChangeNewFlash(bool set);
    void setToggleGrp(platform::UiToggleGroup* group);
    void setSkinUI(::SkinUI* screen);
    void ChangeToggle(bool set);
    void OnToggleValueChanged(bool isOn);

    void Awake() override;

    // From the item template.
    platform::UiImage* skinImage = nullptr;
    platform::Rgba activeColor{1.0f, 1.0f, 1.0f, 1.0f};
    platform::Rgba disableColor{0.25f, 0.25f, 0.3f, 1.0f};
    platform::UiToggle* toggleBt = nullptr;
    platform::UiText* levelText = nullptr;
    std::string levelWord = "LEVEL";  // before the level number, in the player's language
    platform::UiText* newFlash = nullptr;

    bool lockSkin = true;
    int activeLevel = 0;
    int skinNo = 0;
    std::string unlockPattern;
    ::SkinUI* SkinUI = nullptr;
    bool newFlashFlg = false;
};

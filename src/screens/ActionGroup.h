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

// One action on a collection page: its picture, tinted by whether it is owned, its unlock level on
// level pages, a flash while it is new, and a toggle that makes it the player's action when tapped.
class ActionGroup : public platform::Component {
public:
    void setActionGroup(const std::string& image, int level, int no, const std::string& pattern);
    void checkActionGroup();
    void setLevelText();
    void ChangeNewFlash(bool set);
    void setToggleGrp(platform::UiToggleGroup* group);
    void setSkinUI(::SkinUI* screen);
    void ChangeToggle(bool set);
    void OnToggleValueChanged(bool isOn);

    void Awake() override;

    // From the item template.
    platform::UiImage* actionImage = nullptr;
    platform::Rgba activeColor{1.0f, 1.0f, 1.0f, 1.0f};
    platform::Rgba disableColor{0.25f, 0.25f, 0.3f, 1.0f};
    platform::UiToggle* toggleBt = nullptr;
    platform::UiText* levelText = nullptr;
    std::string levelWord = "LEVEL";  // before the level number, in the player's language
    platform::UiText* newFlash = nullptr;

    bool lockAction = true;
    int activeLevel = 0;
    int actionNo = 0;
    std::string unlockPattern;
    ::SkinUI* SkinUI = nullptr;
    bool newFlashFlg = false;
};

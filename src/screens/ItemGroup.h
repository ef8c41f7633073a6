#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Types.h"

class SkinUI;
namespace platform {
class UiImage;
class UiText;
class UiToggle;
class UiToggleGroup;
}  // namespace platform

// One item on a collection page: its picture, tinted by whether it is owned, its unlock level on
// level pages, a flash while it is new, and a toggle that makes it the player's choice when tapped.
// A skin group and an action group differ only in which list they read and which choice they
// make, so those are the hooks; everything else lives here once.
class ItemGroup : public platform::Component {
public:
    void setLevelText();
    void ChangeNewFlash(bool set);
    void setToggleGrp(platform::UiToggleGroup* group);
    void setSkinUI(::SkinUI* screen);
    void ChangeToggle(bool set);
    void OnToggleValueChanged(bool isOn);

    void Awake() override;

    // From the item template.
    platform::Rgba activeColor{1.0f, 1.0f, 1.0f, 1.0f};
    platform::Rgba disableColor{0.25f, 0.25f, 0.3f, 1.0f};
    platform::UiToggle* toggleBt = nullptr;
    platform::UiText* levelText = nullptr;
    std::string levelWord = "LEVEL";  // before the level number, in the player's language
    platform::UiText* newFlash = nullptr;

    int activeLevel = 0;
    std::string unlockPattern;
    ::SkinUI* SkinUI = nullptr;
    bool newFlashFlg = false;

protected:
    // The set-up and lock refresh the named operations of each group run.
    void SetUp(const std::string& image, int level, int no, const std::string& pattern);
    void CheckLock();

private:
    virtual platform::UiImage* Picture() const = 0;
    virtual void SetNumber(int no) = 0;
    virtual bool Owned() const = 0;
    virtual void SetLocked(bool locked) = 0;
    virtual void Choose() = 0;  // the tap on an owned item while the screen is open
};

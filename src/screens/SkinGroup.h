#pragma once

#include <string>

#include "screens/ItemGroup.h"

// One skin on a collection page; tapping an owned one makes it the player's skin.
class SkinGroup : public ItemGroup {
public:
    void setSkinGroup(const std::string& image, int level, int no, const std::string& pattern);
    void checkSkinGroup();

    platform::UiImage* skinImage = nullptr;  // from the item template
    bool lockSkin = true;
    int skinNo = 0;

private:
    platform::UiImage* Picture() const override { return skinImage; }
    void SetNumber(int no) override { skinNo = no; }
    bool Owned() const override;
    void SetLocked(bool locked) override { lockSkin = locked; }
    void Choose() override;
};

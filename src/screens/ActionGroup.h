#pragma once

#include <string>

#include "screens/ItemGroup.h"

// One action on a collection page; tapping an owned one makes it the player's action.
class ActionGroup : public ItemGroup {
public:
    void setActionGroup(const std::string& image, int level, int no, const std::string& pattern);
    void checkActionGroup();

    platform::UiImage* actionImage = nullptr;  // from the item template
    bool lockAction = true;
    int actionNo = 0;

private:
    platform::UiImage* Picture() const override { return actionImage; }
    void SetNumber(int no) override { actionNo = no; }
    bool Owned() const override;
    void SetLocked(bool locked) override { lockAction = locked; }
    void Choose() override;
};

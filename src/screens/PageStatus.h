#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace platform {
class SceneNode;
class SceneObject;
class UiImage;
class UiText;
}  // namespace platform

// One page of a collection list: which list it belongs to, how its items are unlocked, the item
// groups placed on it and the line telling the player how to get them.
class PageStatus : public platform::Component {
public:
    enum class PageTab : int { Skin = 0, Action = 1 };
    enum class TabGroup : int { Skin = 0, Action = 1 };

    void setUnderText(const std::string& text);
    void ChangePageBG(TabGroup tab);

    PageTab pageTab = PageTab::Skin;
    platform::SceneNode* spawnPoint = nullptr;
    int pageNo = 0;
    std::string pagePattern;
    std::vector<platform::SceneObject*> pageObject;
    platform::UiImage* pageBG = nullptr;
    platform::Rgba greenBG{0.16f, 0.42f, 0.3f, 0.92f};
    platform::Rgba orangeBG{0.5f, 0.3f, 0.12f, 0.92f};
    platform::UiText* underText = nullptr;
};

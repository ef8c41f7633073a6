#pragma once

#include <vector>

#include "platform/Component.h"

// The skins and actions still to be won, by the place that gives them: item numbers (sheet rows)
// of the lucky box and of the chest room that were not owned when the game started. An item won
// leaves its list, so a draw never gives it twice in a run.
class RewardItems : public platform::Component {
public:
    enum class Kind : int { Skin = 0, Action = 1 };

    // Reads the sheets and the owned flags of the save store.
    void Rebuild();
    void luckyBoxItemDelete(Kind kind, int no);
    void chestRoomItemDelete(Kind kind, int no);

    void Start() override;

    std::vector<int> LuckyBoxSkinList;
    std::vector<int> LuckyBoxActionList;
    std::vector<int> ChestRoomSkinList;
    std::vector<int> ChestRoomActionList;
};

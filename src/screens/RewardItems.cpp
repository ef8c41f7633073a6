/*
 * Sorts the rows of the skin and action sheets that are not owned yet into four draw lists, using
 * the row index as the item number and unlockPattern as the place. Start runs Rebuild, which reads
 * both sheets through SavePrefs; the delete methods then take single numbers out.
 */
#include "screens/RewardItems.h"

#include <algorithm>

#include "save/SavePrefs.h"

namespace {

void Remove(std::vector<int>& list, int no) {
    // A number that is not in the list leaves it unchanged.
    list.erase(std::remove(list.begin(), list.end(), no), list.end());
}

template <typename Rows, typename Owned>
void Collect(const Rows& rows, Owned owned, std::vector<int>& lucky, std::vector<int>& chest) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const int no = static_cast<int>(i);
        if (owned(no)) continue;
        if (rows[i].unlockPattern == "LuckyBox") lucky.push_back(no);
        if (rows[i].unlockPattern == "ChestRoom") chest.push_back(no);
    }
}

}  // namespace

void RewardItems::Start() {
    Rebuild();
}

void RewardItems::Rebuild() {
    LuckyBoxSkinList.clear();
    LuckyBoxActionList.clear();
    ChestRoomSkinList.clear();
    ChestRoomActionList.clear();
    const SavePrefs* save = SavePrefs::instance;
    // The lists are cleared before this check, so without a save store they end up empty, not
    // stale.
    if (!save) return;
    if (save->skinList) {
        Collect(
            save->skinList->rows(), [save](int n) { return save->GetSkinFlg(n); }, LuckyBoxSkinList,
            ChestRoomSkinList);
    }
    if (save->actionList) {
        Collect(
            save->actionList->rows(), [save](int n) { return save->GetActionFlg(n); }, LuckyBoxActionList,
            ChestRoomActionList);
    }
}

void RewardItems::luckyBoxItemDelete(Kind kind, int no) {
    Remove(kind == Kind::Skin ? LuckyBoxSkinList : LuckyBoxActionList, no);
}

void RewardItems::chestRoomItemDelete(Kind kind, int no) {
    Remove(kind == Kind::Skin ? ChestRoomSkinList : ChestRoomActionList, no);
}

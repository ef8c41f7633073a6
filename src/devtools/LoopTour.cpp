#include "devtools/LoopTour.h"

#include <utility>

#include "play/StateManager.h"
#include "save/SavePrefs.h"
#include "screens/OfflineRewardManager.h"
#include "screens/OfflineRewardUI.h"
#include "screens/ResultUI.h"
#include "screens/UIManager.h"

namespace devtools {

namespace {

UIManager* Ui() {
    UIManager* ui = UIManager::instance;
    return ui && ui->ResultUI && ui->OfflineRewardUI ? ui : nullptr;
}

bool ResultShowing() {
    using Result = ResultUI::UIResultState;
    UIManager* ui = Ui();
    return ui && (ui->ResultUI->state() == Result::In || ui->ResultUI->state() == Result::Hold);
}

bool Collecting() {
    UIManager* ui = Ui();
    return ui && ui->ResultUI->collecting();
}

bool BackAtTitle() {
    return StateManager::instance &&
           StateManager::instance->GetCurrentState() == StateManager::gameState::Title && !Collecting();
}

}  // namespace

LoopTour::LoopTour(bool awayGiven, std::function<void()> stopBot) : ScriptedTour(Drawing::AtShots) {
    Setup([awayGiven] {
        if (!awayGiven && OfflineRewardManager::instance) OfflineRewardManager::instance->SetAwayMinutes(95);
    });
    // Before the bot's settle time runs out, once the window has slid into place.
    Until(
        [] {
            UIManager* ui = Ui();
            return ui && ui->OfflineRewardUI->active &&
                   ui->OfflineRewardUI->state() == OfflineRewardUI::UIOfflineRewardState::In;
        },
        3.0, "loop shots: the earnings window never came in");
    Hold(0.5);
    Shot("offline_earnings");
    // The second play: the first is the guided one.
    for (int play = 0; play < 2; ++play) {
        Until(ResultShowing, 120.0, "loop shots: no result came in");
        if (play == 1) Hold(0.4).Shot("result");
        Until(Collecting, 30.0, "loop shots: the result never went back to the title");
        Until(BackAtTitle, 30.0, "loop shots: the result never went back to the title");
    }
    // The bot would go on to the next play; the title stays for the picture. Spend down to a few
    // coins so every button is out of reach, then let the offer rotate on.
    Call([stopBot = std::move(stopBot)] {
        if (stopBot) stopBot();
        if (SavePrefs* save = SavePrefs::instance) save->ChangeCoin(-(save->coin - 37.0));
        if (UIManager* ui = UIManager::instance) ui->SetRandomEnableMovie();
    });
    Hold(1.0);
    Shot("title_upgrades_video_offer");
}

}  // namespace devtools

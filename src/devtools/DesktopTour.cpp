/*
 * Scripts the whole visit in the constructor as queued steps that run later, in order. The one
 * step that depends on play is a wait for the score to come near the saved best.
 */
#include "devtools/DesktopTour.h"

#include <memory>

#include "economy/StatusManager.h"
#include "play/StateManager.h"
#include "save/SavePrefs.h"
#include "screens/PauseMenu.h"

namespace devtools {

DesktopTour::DesktopTour(PauseMenu& menu) : ScriptedTour(Drawing::AtShots) {
    // Shared because two queued steps use it after the constructor has returned: one stores the
    // best score, the other compares against it.
    auto best = std::make_shared<double>(0.0);
    PauseMenu* m = &menu;
    Shot("title_name");
    Call([best] { *best = SavePrefs::instance ? SavePrefs::instance->highScore : 0.0; });
    // Hold on until the count-up has carried the marker right beside BEST.
    Until(
        [best] {
            if (!StateManager::instance ||
                StateManager::instance->GetCurrentState() != StateManager::gameState::Main)
                return false;
            const double score = StatusManager::instance ? StatusManager::instance->GetCurrentScore() : 0.0;
            // With a best of 1000 the wait ends between 600 and 1400.
            return score >= *best * 0.6 && score <= *best * 1.4;
        },
        120.0, "The play never brought its score near BEST");
    HoldFrames(50);
    Shot("hud_close_markers");
    Call([m] { m->Open(PauseMenu::Reason::Player); });
    Shot("pause_menu");
    Call([m] { m->Move(2); });
    Shot("pause_menu_volume");
    Call([m] {
        m->Move(2);
        m->Activate();
    });
    Shot("controls_help");
}

}  // namespace devtools

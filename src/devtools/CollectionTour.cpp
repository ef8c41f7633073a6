/*
 * Queues a fixed sequence of beats in the constructor; nothing touches the game until a beat's
 * action runs. An action finds its screen through UIManager::instance at that moment and does
 * nothing when the screen is missing. The order matters, because later beats build on the screen,
 * tab or dialog page that earlier ones left open.
 */
#include "devtools/CollectionTour.h"

#include "platform/ui/UiPager.h"
#include "save/SavePrefs.h"
#include "screens/GDPRUI.h"
#include "screens/SkinUI.h"
#include "screens/UIManager.h"

namespace devtools {

namespace {

using Screen = SkinUI::UISkinState;
using Page = GDPRUI::GDPRUIState;

// Looked up when a beat acts, not when the tour is built, so the screen may be created later. Null
// without a UIManager.
SkinUI* Collection() {
    return UIManager::instance ? UIManager::instance->SkinUI : nullptr;
}
GDPRUI* Consent() {
    return UIManager::instance ? UIManager::instance->GDPRUI : nullptr;
}

void WithCollection(const std::function<void(SkinUI&)>& act) {
    if (SkinUI* s = Collection()) act(*s);
}
void WithConsent(const std::function<void(GDPRUI&)>& act) {
    if (GDPRUI* d = Consent()) act(*d);
}

}  // namespace

CollectionTour::CollectionTour() {
    Beat("title", 1.5f, nullptr);
    Beat("skins", 1.2f, [] { WithCollection([](SkinUI& s) { s.UISkinChange(Screen::Enable); }); });
    Beat("skins_page2", 0.8f, [] {
        WithCollection([](SkinUI& s) {
            if (s.skinSSS) s.skinSSS->SetPage(1);
        });
    });
    Beat("skins_coming_soon", 0.8f, [] {
        WithCollection([](SkinUI& s) {
            // Pages count from 0, so with three pages this shows page index 2.
            if (s.skinSSS) s.skinSSS->SetPage(s.skinSSS->pageCount() - 1);
        });
    });
    Beat("actions", 0.8f, [] { WithCollection([](SkinUI& s) { s.ActiveActionTab(true); }); });
    Beat("actions_page2", 0.8f, [] {
        WithCollection([](SkinUI& s) {
            if (s.actionSSS) s.actionSSS->SetPage(1);
        });
    });
    // Without a name the beat closes the screen and waits, but takes no picture.
    Beat("", 0.8f, [] { WithCollection([](SkinUI& s) { s.UISkinChange(Screen::Disable); }); });
    // A level gained, as the result hands it over: the panel counts up and picks what it unlocked.
    Beat("levelup", 2.5f, [] {
        if (SavePrefs* save = SavePrefs::instance) {
            // The save gains the level and its unlocks before the screen regroups its skins and
            // opens the panel.
            save->LevelUp();
            save->CheckLevelUpUnlock();
        }
        WithCollection([](SkinUI& s) {
            s.CheckSkinGroups();
            s.UISkinChange(Screen::levelUp);
        });
    });
    Beat("", 0.8f, [] { WithCollection([](SkinUI& s) { s.UISkinChange(Screen::Disable); }); });
    Beat("consent_1", 1.0f, [] { WithConsent([](GDPRUI& d) { d.UIGDPRChange(Page::Pop1); }); });
    Beat("consent_2", 1.0f, [] { WithConsent([](GDPRUI& d) { d.OnGoToPop2(); }); });
    Beat("consent_3", 1.0f, [] { WithConsent([](GDPRUI& d) { d.OnGoToPop3(); }); });
    // The last beat depends on this refusal: without a refused setting there would be no privacy
    // button to photograph.
    Beat("consent_3_refused", 0.6f, [] { WithConsent([](GDPRUI& d) { d.SwitchA(true); }); });
    Beat("consent_4", 1.0f, [] { WithConsent([](GDPRUI& d) { d.Confirm(); }); });
    Beat("", 1.0f, [] { WithConsent([](GDPRUI& d) { d.Accept(); }); });
    // The privacy button stays while a setting is refused; it reopens the settings.
    Beat("privacy_button", 1.0f, [] { WithCollection([](SkinUI& s) { s.UISkinChange(Screen::Enable); }); });
}

}  // namespace devtools

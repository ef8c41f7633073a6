/*
 * Plays a fixed list of timed steps against the live user interface and tells the caller when to
 * take each picture. The constructor only queues the steps; Advance, called once per frame, runs
 * one action, counts down its wait and then returns the picture's name. The order of the steps
 * matters, because each one starts from the screen the previous one left open.
 */
#include "devtools/CollectionTour.h"

#include "platform/UiPager.h"
#include "save/SavePrefs.h"
#include "screens/GDPRUI.h"
#include "screens/SkinUI.h"
#include "screens/UIManager.h"

namespace devtools {

namespace {

using Screen = SkinUI::UISkinState;
using Page = GDPRUI::GDPRUIState;

// Looked up when a step runs, not when the tour is built, so the tour may be constructed before
// the interface exists. On null the step does nothing, but its wait and picture still follow.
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
    steps_.push_back({"title", 1.5f, nullptr});
    steps_.push_back(
        {"skins", 1.2f, [] { WithCollection([](SkinUI& s) { s.UISkinChange(Screen::Enable); }); }});
    steps_.push_back({"skins_page2", 0.8f, [] {
                          WithCollection([](SkinUI& s) {
                              if (s.skinSSS) s.skinSSS->SetPage(1);
                          });
                      }});
    steps_.push_back({"skins_coming_soon", 0.8f, [] {
                          // Pages count from 0, so the last one is pageCount() - 1.
                          WithCollection([](SkinUI& s) {
                              if (s.skinSSS) s.skinSSS->SetPage(s.skinSSS->pageCount() - 1);
                          });
                      }});
    steps_.push_back({"actions", 0.8f, [] { WithCollection([](SkinUI& s) { s.ActiveActionTab(true); }); }});
    steps_.push_back({"actions_page2", 0.8f, [] {
                          WithCollection([](SkinUI& s) {
                              if (s.actionSSS) s.actionSSS->SetPage(1);
                          });
                      }});
    steps_.push_back({"", 0.8f, [] { WithCollection([](SkinUI& s) { s.UISkinChange(Screen::Disable); }); }});
    // A level gained, as the result hands it over: the panel counts up and picks what it unlocked.
    steps_.push_back({"levelup", 2.5f, [] {
                          if (SavePrefs* save = SavePrefs::instance) {
                              // The level must rise before the unlock check, and both come before
                              // the panel opens, so that it shows the new state.
                              save->LevelUp();
                              save->CheckLevelUpUnlock();
                          }
                          WithCollection([](SkinUI& s) {
                              s.CheckSkinGroups();
                              s.UISkinChange(Screen::levelUp);
                          });
                      }});
    steps_.push_back({"", 0.8f, [] { WithCollection([](SkinUI& s) { s.UISkinChange(Screen::Disable); }); }});
    steps_.push_back({"consent_1", 1.0f, [] { WithConsent([](GDPRUI& d) { d.UIGDPRChange(Page::Pop1); }); }});
    steps_.push_back({"consent_2", 1.0f, [] { WithConsent([](GDPRUI& d) { d.OnGoToPop2(); }); }});
    steps_.push_back({"consent_3", 1.0f, [] { WithConsent([](GDPRUI& d) { d.OnGoToPop3(); }); }});
    steps_.push_back({"consent_3_refused", 0.6f, [] { WithConsent([](GDPRUI& d) { d.SwitchA(true); }); }});
    steps_.push_back({"consent_4", 1.0f, [] { WithConsent([](GDPRUI& d) { d.Confirm(); }); }});
    steps_.push_back({"", 1.0f, [] { WithConsent([](GDPRUI& d) { d.Accept(); }); }});
    // The privacy button stays while a setting is refused; it reopens the settings.
    steps_.push_back(
        {"privacy_button", 1.0f, [] { WithCollection([](SkinUI& s) { s.UISkinChange(Screen::Enable); }); }});
}

std::string CollectionTour::Advance(float dt) {
    // The frame that runs an action does not count towards its wait. With a wait of 0.8 and frames
    // of 0.5, the next frame leaves 0.3 and the one after returns the picture; the following step
    // starts a frame later.
    if (waiting_ > 0.0f) {
        waiting_ -= dt;
        if (waiting_ > 0.0f) return {};
        std::string shot = std::move(pending_);
        // A moved-from string has an unspecified value, so it is emptied explicitly.
        pending_.clear();
        return shot;
    }
    if (next_ >= steps_.size()) return {};
    Step& step = steps_[next_++];
    if (step.action) step.action();
    pending_ = step.shot;
    // A step without a wait gets half a frame, which keeps done() false until a later call has
    // handed over its picture.
    waiting_ = step.wait > 0.0f ? step.wait : dt * 0.5f;
    return {};
}

}  // namespace devtools

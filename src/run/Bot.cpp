#include "run/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>

#include "bridges/AdManager.h"
#include "economy/StatusManager.h"
#include "field/BulletBeam.h"
#include "field/Planet.h"
#include "field/PlanetGroup.h"
#include "field/PlanetStatus.h"
#include "platform/core/Distributions.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiFloatingStick.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiToggle.h"
#include "play/GameManager.h"
#include "play/StateManager.h"
#include "save/SavePrefs.h"
#include "scene/GameScene.h"
#include "screens/ActionButton.h"
#include "screens/BestItemGetWindow.h"
#include "screens/ChestRoomItem.h"
#include "screens/ChestRoomWindow.h"
#include "screens/GDPRUI.h"
#include "screens/GoChestRoomWindow.h"
#include "screens/LuckyBoxWindow.h"
#include "screens/OfflineRewardUI.h"
#include "screens/ResultUI.h"
#include "screens/SkinUI.h"
#include "screens/StatusButton.h"
#include "screens/TutorialUI.h"
#include "screens/UIManager.h"
#include "screens/circleGauge.h"

namespace run {

namespace {

using platform::Vec2;
using platform::Vec3;
using State = StateManager::gameState;
using Main = UIManager::UIMainState;

// Where a thumb rests on a portrait phone: the lower middle, clear of the HUD and the buttons.
constexpr Vec2 kTitleTap{540.0f, 1150.0f};
constexpr Vec2 kGaugeTouch{520.0f, 1250.0f};
constexpr Vec2 kStickHome{380.0f, 900.0f};

State GameState() {
    return StateManager::instance ? StateManager::instance->GetCurrentState() : State::Title;
}
Main ShotState() {
    return UIManager::instance ? UIManager::instance->UIMainStateSet : Main::Disable;
}

}  // namespace

Bot::Bot(scene::GameScene& game, uint32_t seed) : game_(game), rng_(seed), levelsBefore_(StatusLevels()) {}

int Bot::StatusLevels() {
    const SavePrefs* save = SavePrefs::instance;
    return save ? save->strengthLevel + save->speedLevel + save->staminaLevel + save->offlineLevel : 0;
}
Bot::Bot(scene::GameScene& game, uint32_t seed, Style style)
    : game_(game), rng_(seed), style_(style), levelsBefore_(StatusLevels()) {
    for (float* share : {&style_->skill, &style_->videoResult, &style_->videoOffline, &style_->videoStatus})
        *share = std::clamp(*share, 0.0f, 1.0f);
    listening_.Add(AdManager::RewardVideoComplete, [this](AdManager::RewardType, bool) {
        if (statusVideo_) statusVideoAnswered_ = true;
    });
}

bool Bot::ChanceOf(float p) {
    return platform::UniformFloat(rng_, 0.0f, 1.0f) < p;
}
float Bot::Uniform(float lo, float hi) {
    return platform::UniformFloat(rng_, lo, hi);
}

void Bot::Down(Vec2 at) {
    if (platform::Input* input = game_.services().input) input->BeginTouch(at);
    finger_ = at;
    fingerDown_ = true;
}

void Bot::MoveTo(Vec2 at) {
    if (!fingerDown_) return;
    if (platform::Input* input = game_.services().input) input->MoveTouch(at);
    finger_ = at;
}

void Bot::Up() {
    if (!fingerDown_) return;
    if (platform::Input* input = game_.services().input) input->EndTouch(finger_);
    fingerDown_ = false;
}

std::string Bot::Describe() const {
    static const char* names[] = {
        "waiting at the title", "waiting for the charge", "working the gauges",     "flying",
        "watching the result",  "collecting the result",  "going back to the title"};
    std::string d = names[static_cast<int>(phase_)];
    d += ", game state " + std::to_string(static_cast<int>(GameState())) + ", shot panel " +
         std::to_string(static_cast<int>(ShotState()));
    if (const UIManager* ui = UIManager::instance) {
        auto shown = [&d](const platform::Component* w, const char* name) {
            if (w && w->gameObject().activeInHierarchy()) d += std::string(", ") + name + " showing";
        };
        if (ui->ResultUI && ui->ResultUI->UIResult &&
            ui->ResultUI->UIResult->gameObject().activeInHierarchy())
            d += ", result showing";
        shown(ui->LuckyBoxWindow, "lucky box");
        shown(ui->ChestRoomWindow, "chest room");
        if (ui->ChestRoomWindow) {
            shown(ui->ChestRoomWindow->GoChestRoomWindow, "chest room entry");
            shown(ui->ChestRoomWindow->BestItemGetWindow, "best item");
        }
        shown(ui->OfflineRewardUI, "offline earnings");
        if (ui->SkinUI && ui->SkinUI->SkinUIButton) {
            const platform::UiToggle* t = ui->SkinUI->SkinUIButton;
            d += ", collection toggle ";
            d += t->gameObject().activeInHierarchy() ? "shown" : "hidden";
            if (const platform::UiRect* rect = t->gameObject().GetComponent<platform::UiRect>()) {
                const platform::UiElement* top =
                    platform::HitTest::Raycast(game_.scene(), rect->canvasCenter());
                d += top ? ", a tap there reaches " +
                               (top->gameObject().parent() ? top->gameObject().parent()->name() + "/"
                                                           : std::string()) +
                               top->gameObject().name()
                         : ", a tap there reaches nothing";
            }
        }
    }
    return d;
}

void Bot::StartPlayIfNeeded() {
    if (playOpen_) return;
    playOpen_ = true;
    current_ = PlayReport{};
    current_.coinsAtStart = SavePrefs::instance ? SavePrefs::instance->coin : 0.0;
}

void Bot::BeforeFrame() {
    if (playOpen_) ++current_.frames;
    if (pressing_) {
        Up();
        pressing_ = false;
        return;
    }
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (!fingerDown_ && Consent()) return;
    switch (phase_) {
        case Phase::Title:
            Title();
            break;
        case Phase::WaitCharge:
            WaitCharge();
            break;
        case Phase::Gauge:
            Gauge();
            break;
        case Phase::Flight:
            Flight();
            break;
        case Phase::Over:
            break;
        case Phase::Result:
            Result();
            break;
        case Phase::Back:
            Back();
            break;
    }
}

void Bot::Title() {
    if (GameState() != State::Title || ShotState() != Main::Disable) return;
    if (!fingerDown_ && Chores()) return;
    if (!fingerDown_) {
        StartPlayIfNeeded();
        Down(kTitleTap + Vec2{Uniform(-120, 120), Uniform(-80, 80)});
        wait_ = 3 + static_cast<int>(Uniform(0, 5));
        return;
    }
    Up();
    // What was bought since the last play, read from the save: a press the panel did not take
    // bought nothing.
    current_.upgrades = StatusLevels() - levelsBefore_;
    phase_ = Phase::WaitCharge;
    wait_ = 25 + static_cast<int>(Uniform(0, 20));  // the gauge touch counts only after 0.25 s
}

void Bot::WaitCharge() {
    if (fingerDown_) {
        if (ShotState() == Main::CircleGaugeActive) {
            phase_ = Phase::Gauge;
            gaugeStart_ = finger_;
            dragTarget_ = Uniform(200.0f, 340.0f);
            if (style_) {
                const float skill = style_->skill;
                aimPerfect_ = ChanceOf(0.2f + 0.75f * skill);
                releaseAt_ = Uniform(0.3f + 0.4f * skill, 0.93f);
                // Skill is the chance of lifting on the very frame; a miss comes one to three late.
                slipFrames_ = ChanceOf(skill) ? 0 : 1 + static_cast<int>(Uniform(0.0f, 3.0f));
            } else {
                aimPerfect_ = ChanceOf(0.7f);
                releaseAt_ = Uniform(0.55f, 0.93f);
                // A person who sees the mark lifts a few frames later; the longest delays miss it.
                slipFrames_ = static_cast<int>(Uniform(0.0f, 4.0f));
            }
            sawMark_ = false;
            lastCircle_ = 0.0f;
            released_ = false;
            gaugeFrames_ = 0;
            return;
        }
        // Too early (or the guide still holds the charge): lift and try again a moment later.
        Up();
        wait_ = 20;
        return;
    }
    if (ShotState() == Main::PullGaugeActive) Down(kGaugeTouch + Vec2{Uniform(-60, 60), Uniform(-40, 40)});
    if (ShotState() == Main::Disable && GameState() == State::Title) phase_ = Phase::Title;
}

void Bot::Gauge() {
    const Main shot = ShotState();
    if (shot == Main::Release || shot == Main::End) {
        Up();
        phase_ = Phase::Flight;
        stickAt_ = kStickHome;
        wait_ = 10;
        return;
    }
    if (shot != Main::CircleGaugeActive) {
        Up();
        phase_ = Phase::WaitCharge;
        return;
    }
    ++gaugeFrames_;
    const UIManager* ui = UIManager::instance;
    const float circle = ui ? ui->GetCirclePoint() : 0.0f;
    const bool rising = circle > lastCircle_;
    lastCircle_ = circle;
    if (!fingerDown_) {
        // The finger lifted but the shot did not go (the guide wants more): touch and pull again.
        Down(finger_);
        dragTarget_ = 330.0f;
        aimPerfect_ = true;
        slipFrames_ = 0;
        sawMark_ = false;
        return;
    }
    const float pulled = gaugeStart_.y - finger_.y;
    // Half a pixel of slack: the subtraction may not give the target back exactly.
    if (pulled < dragTarget_ - 0.5f) {
        MoveTo({finger_.x, gaugeStart_.y - std::min(dragTarget_, pulled + Uniform(12.0f, 30.0f))});
        return;
    }
    // A player glances at the ring for at least one sweep before letting go.
    if (gaugeFrames_ < 40) return;
    if (aimPerfect_ && !sawMark_) {
        // A simulated hand knows the mark exactly; the default one reacts a hair early.
        const float mark = StatusManager::instance ? StatusManager::instance->circleGaugeMaxPoint : 0.95f;
        sawMark_ = style_ ? circle > mark : circle > 0.94f;
    }
    const bool go = aimPerfect_ ? sawMark_ && slipFrames_-- <= 0 : (rising && circle >= releaseAt_);
    if (go) Up();
}

void Bot::Flight() {
    if (GameState() == State::Result) {
        Up();
        phase_ = Phase::Over;
        return;
    }
    UIManager* ui = UIManager::instance;
    GameManager* gm = GameManager::instance;
    if (!ui || !gm) return;
    if (!current_.perfect && ui->PerfectText && ui->PerfectText->activeSelf()) current_.perfect = true;

    ActionButton* action = ui->ActionButton;
    // Asked last: whether the button takes touches is worked out through its groups.
    auto actionShown = [action] {
        return action && action->gameObject().activeInHierarchy() && action->actionButton &&
               action->actionButton->IsInteractable();
    };
    const bool guideAsks =
        ui->TutorialUI && ui->TutorialUI->current() == TutorialUI::UITutorialPattern::ActionTap;
    if (actionCooldown_ > 0) --actionCooldown_;
    if (tappingAction_) {
        Up();
        tappingAction_ = false;
        actionCooldown_ = 30;
        return;
    }
    // A less skilled hand notices the beam's hold on a target a moment later.
    const bool noticed = guideAsks || !style_ || ChanceOf(0.08f + 0.92f * style_->skill);
    if (actionCooldown_ == 0 && (gm->beamHitFlg || guideAsks) && noticed && actionShown()) {
        if (fingerDown_) {
            Up();
            return;
        }
        const platform::UiRect* rect = action->actionButton->gameObject().GetComponent<platform::UiRect>();
        if (rect) {
            Down(rect->canvasCenter());
            tappingAction_ = true;
        }
        return;
    }
    if (GameState() != State::Main) return;
    // Steering: hold the stick and lean toward the nearest target ahead; with none in sight, sweep
    // slowly from side to side as a player hunting targets does.
    if (!fingerDown_) {
        Down(stickAt_);
        return;
    }
    const float radius = ui->joystick ? ui->joystick->radius : 120.0f;
    Vec2 lean{0.0f};
    const double t = game_.services().time ? game_.services().time->unscaledTime() : 0.0;
    const Vec2 sweep{static_cast<float>(std::sin(t * 1.3)) * 0.8f,
                     static_cast<float>(std::cos(t * 0.9)) * 0.6f};
    if (!SteerTowardTarget(lean)) {
        lean = sweep;
    } else if (style_) {
        // A loose hand drifts between its aim and the sweep.
        const float aim = 0.3f + 0.7f * style_->skill;
        lean = lean * aim + sweep * (1.0f - aim);
    }
    MoveTo(stickAt_ + lean * radius);
}

const std::vector<Vec3>& SteeringTargets::Places(const GameManager& gm) {
    platform::Scene& scene = gm.gameObject().scene();
    Pick now{&gm, {}, scene.structureEpoch(), scene.standingCount(), scene.watchedWrites()};
    std::copy(gm.setPlanetGroup.begin(), gm.setPlanetGroup.end(), now.groups.begin());
    if (now == pick_) return places_;
    places_.clear();
    for (const PlanetGroup* group : gm.setPlanetGroup) {
        if (!group) continue;
        for (const Planet* slot : group->planets) {
            if (!slot) continue;
            for (const PlanetStatus* target : slot->planetRenderer) {
                if (target) target->gameObject().WatchActivity();
                if (!target || target->DieFlg || target->BossDummyFlg ||
                    !target->gameObject().activeInHierarchy())
                    continue;
                const platform::SceneObject& object = target->gameObject();
                for (const platform::SceneObject* o = &object; o; o = o->parent()) o->node().WatchWrites();
                places_.push_back(object.node().position());
            }
        }
    }
    // Watching the nodes writes nothing, so the counts read above still hold.
    pick_ = now;
    return places_;
}

bool Bot::SteerTowardTarget(Vec2& lean) const {
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->beam || !gm->beam->gameObject().parent()) return false;
    const platform::SceneNode& beam = gm->beam->gameObject().node();
    const platform::SceneNode& track = gm->beam->gameObject().parent()->node();
    const std::vector<Vec3>& places = targets_.Places(*gm);
    const Vec3 at = beam.position();
    bool found = false;
    Vec3 bestAt{0.0f};
    float bestDistance = 0.0f;
    float bestSquare = 0.0f;
    for (const Vec3& p : places) {
        if (p.z > at.z) continue;  // behind: the track runs toward -z
        // The root is taken only for a target as near as the best so far: a farther square has
        // no nearer root, and the first of equal distances is kept.
        const Vec3 off = p - at;
        const float square = glm::dot(off, off);
        if (found && !(square < bestSquare)) continue;
        const float d = glm::length(off);
        if (!found || d < bestDistance) {
            found = true;
            bestAt = p;
            bestDistance = d;
            bestSquare = square;
        }
    }
    if (!found) return false;
    // The beam's sideways offset lives in the track's frame: the stick's vertical axis moves it
    // along -x, the horizontal one along +y (the node keeps the track's inverse while it stands).
    const Vec3 want = track.InverseTransformPoint(bestAt);
    const Vec3 now = beam.localPosition;
    const float dx = std::clamp(want.x, -gm->beam->moveLimitX, gm->beam->moveLimitX) - now.x;
    const float dy = std::clamp(want.y, -gm->beam->moveLimitY, gm->beam->moveLimitY) - now.y;
    lean = Vec2{std::clamp(dy, -1.0f, 1.0f), std::clamp(-dx, -1.0f, 1.0f)};
    return true;
}

bool Bot::AfterFrame() {
    if (playOpen_) {
        if (GameManager* gm = GameManager::instance) {
            current_.setsReached = gm->stageCount;
            current_.bossesBroken = gm->planetBreakCount;
        }
        if (StatusManager::instance) current_.score = StatusManager::instance->currentScore;
    }
    if (phase_ == Phase::Over && playOpen_) {
        // The flight is over; what it made is fixed now, the result screen only pays it out.
        playOpen_ = false;
        last_ = current_;
        phase_ = Phase::Result;
        settle_ = 0;
        videoTried_ = false;
        boxVideoTried_ = false;
        return false;
    }
    if (phase_ != Phase::Back || GameState() != State::Title || ShotState() != Main::Disable) return false;
    const UIManager* ui = UIManager::instance;
    if (ui && ui->ResultUI && ui->ResultUI->collecting()) return false;
    phase_ = Phase::Title;
    settle_ = 0;
    videoTried_ = false;
    levelsBefore_ = StatusLevels();
    statusOfferWeighed_ = false;
    return true;
}

void Bot::Press(const platform::UiButton& button) {
    const platform::UiRect* rect = button.gameObject().GetComponent<platform::UiRect>();
    if (!rect || fingerDown_) return;
    Down(rect->canvasCenter());
    pressing_ = true;
}

namespace {

bool Usable(const platform::UiButton* button) {
    return button && button->gameObject().activeInHierarchy() && button->IsInteractable();
}

// A window or panel that has just come in may still be sliding into place.
constexpr int kSettleFrames = 40;
constexpr float kVideoChance = 0.3f;

}  // namespace

namespace {

bool Showing(const platform::Component* window) {
    return window && window->gameObject().activeInHierarchy();
}

constexpr float kLuckyBoxVideoChance = 0.7f;
constexpr float kMoreKeysChance = 0.5f;

}  // namespace

platform::UiButton* Bot::ButtonNamed(const platform::Component* window, const char* name) {
    if (!window) return nullptr;
    // Found again only once the scene's structure (which names objects) has changed.
    if (const uint64_t epoch = window->gameObject().scene().structureEpoch(); epoch != buttonsEpoch_) {
        buttonsEpoch_ = epoch;
        buttons_.clear();
    }
    for (const NamedButton& b : buttons_) {
        if (b.window == window && std::strcmp(b.name, name) == 0) return b.button;
    }
    platform::SceneObject* o = window->gameObject().FindChild(name);
    platform::UiButton* button = o ? o->GetComponent<platform::UiButton>() : nullptr;
    buttons_.push_back({window, name, button});
    return button;
}

bool Bot::RewardWindows() {
    const UIManager* ui = UIManager::instance;
    if (!ui) return false;
    ChestRoomWindow* room = ui->ChestRoomWindow;
    LuckyBoxWindow* box = ui->LuckyBoxWindow;
    // The key flight to the top HUD comes first; nothing to touch while it lasts.
    if (room && room->keyGetAnimation && room->keyGetAnimation->activeInHierarchy()) {
        last_.key = true;
        settle_ = 0;
        return true;
    }
    // The order matters: the best-item notice lies over the room, the room over its entry window.
    std::vector<platform::UiButton*> choices;
    bool any = false;
    using Best = BestItemGetWindow::WindowState;
    using Entry = GoChestRoomWindow::WindowState;
    using Room = ChestRoomWindow::WindowState;
    using Box = LuckyBoxWindow::WindowState;
    const BestItemGetWindow* best = room ? room->BestItemGetWindow : nullptr;
    const GoChestRoomWindow* entry = room ? room->GoChestRoomWindow : nullptr;
    if (Showing(best) && (best->windowState() == Best::In || best->windowState() == Best::Hold)) {
        any = true;
        choices.push_back(ButtonNamed(room->BestItemGetWindow, "OKButton"));
    } else if (Showing(room) && room->windowState() != Room::Out && room->windowState() != Room::Disable) {
        any = true;
        last_.chestRoom = true;
        int opened = 0;
        for (const ::ChestRoomItem* chest : room->ChestRoomItem) opened += chest && chest->opened() ? 1 : 0;
        last_.chestsOpened = std::max(last_.chestsOpened, opened);
        if (room->keyCount > 0) {
            std::vector<platform::UiButton*> closed;
            for (::ChestRoomItem* chest : room->ChestRoomItem) {
                if (chest && !chest->opened() && Usable(chest->openButton))
                    closed.push_back(chest->openButton);
            }
            if (!closed.empty()) {
                choices.push_back(
                    closed[static_cast<size_t>(platform::UniformUint(rng_, 0, closed.size() - 1))]);
            }
        }
        platform::UiButton* more = ButtonNamed(room, "MovieButton");
        if (Usable(more) && ChanceOf(kMoreKeysChance)) choices.push_back(more);
        choices.push_back(ButtonNamed(room, "NextButton"));
        choices.push_back(ButtonNamed(room, "NoThanksButton"));
    } else if (Showing(entry) && (entry->windowState() == Entry::In || entry->windowState() == Entry::Hold)) {
        any = true;
        choices.push_back(ButtonNamed(entry, "ChestRoomButton"));
    } else if (Showing(box) && box->windowState() != Box::Disable && box->windowState() != Box::Out &&
               box->windowState() != Box::OutGet) {
        any = true;
        last_.luckyBox = true;
        if (box->windowState() == Box::OpenBox || box->windowState() == Box::OpenHold) last_.boxOpened = true;
        choices.push_back(ButtonNamed(box, "ContinueButton"));
        platform::UiButton* open = ButtonNamed(box, "OpenBoxButton");
        if (Usable(open) && !boxVideoTried_ && ChanceOf(kLuckyBoxVideoChance)) choices.push_back(open);
        choices.push_back(ButtonNamed(box, "NoThanksButton"));
    }
    if (!any) return false;
    if (++settle_ < kSettleFrames) return true;
    for (platform::UiButton* b : choices) {
        if (!Usable(b)) continue;
        settle_ = 0;
        // One try at the box's video a result; a failed one leaves "No thanks".
        if (box && b == ButtonNamed(box, "OpenBoxButton")) boxVideoTried_ = true;
        Press(*b);
        return true;
    }
    // Nothing to press yet (a video plays, a chest opens): look again shortly.
    settle_ = kSettleFrames - 10;
    return true;
}

void Bot::Result() {
    const UIManager* ui = UIManager::instance;
    ResultUI* result = ui ? ui->ResultUI : nullptr;
    if (!result) return;
    if (!result->collecting() && RewardWindows()) return;
    using R = ResultUI::UIResultState;
    const R state = result->state();
    // The screen may still stand in Out from the last play until this one's result comes in.
    if (result->collecting()) {
        phase_ = Phase::Back;
        return;
    }
    if (state == R::HoldDisable) {
        // The video plays; when it pays, the collect happens without a touch.
        last_.tripled = true;
        settle_ = 0;
        return;
    }
    if (state != R::In && state != R::Hold && state != R::DisableAfterReward) return;
    last_.tripled = false;
    if (++settle_ < kSettleFrames) return;
    settle_ = 0;
    if (!videoTried_ && Usable(result->btMovie) && ChanceOf(style_ ? style_->videoResult : kVideoChance)) {
        videoTried_ = true;
        Press(*result->btMovie);
        return;
    }
    videoTried_ = true;
    if (Usable(result->btCollect)) Press(*result->btCollect);
}

void Bot::Back() {
    // AfterFrame notices the title; nothing to touch meanwhile (an interstitial may be playing),
    // except that a level gained or an item won opens the collection screen first: a person looks
    // at it for a moment and closes it with its button. The chest room's best-item notice can come
    // up late, over that screen too; it takes the touches until it is answered.
    if (RewardWindows()) return;
    if (GameState() != State::Skin) {
        settle_ = 0;
        return;
    }
    // The chest room's best-item notice may come up late, over the collection screen.
    if (!fingerDown_ && RewardWindows()) return;
    const UIManager* ui = UIManager::instance;
    const platform::UiToggle* close = ui && ui->SkinUI ? ui->SkinUI->SkinUIButton : nullptr;
    if (!close || !close->gameObject().activeInHierarchy() || fingerDown_) return;
    if (++settle_ < 2 * kSettleFrames) return;
    settle_ = 0;
    if (const platform::UiRect* rect = close->gameObject().GetComponent<platform::UiRect>()) {
        Down(rect->canvasCenter());
        pressing_ = true;
    }
}

// The consent dialog of a first start takes every tap, whatever the bot was doing: a person agrees
// and plays on.
bool Bot::Consent() {
    UIManager* ui = UIManager::instance;
    if (GDPRUI* consent = ui ? ui->GDPRUI : nullptr) {
        using P = GDPRUI::GDPRUIState;
        const P page = consent->currentState();
        if (page != P::Disable && page != P::Out) {
            if (++settle_ < kSettleFrames) return true;
            settle_ = 0;
            const bool settings = page == P::Pop3 || page == P::Pop3Hold;
            const int shown = settings ? 3 : static_cast<int>(page);
            const platform::SceneObject* card =
                consent->gameObject().FindChild("Pop" + std::to_string(shown));
            const platform::SceneObject* control =
                card ? card->FindChild(settings ? "Confirm" : "Accept") : nullptr;
            if (const auto* button = control ? control->GetComponent<platform::UiButton>() : nullptr;
                Usable(button))
                Press(*button);
            return true;
        }
    }
    return false;
}

bool Bot::FreeUpgrade() {
    // The default hand never takes these offers (the runs recorded with it must stay as they are),
    // nor does a player who never watches them: neither stops to weigh one.
    if (!style_ || !(style_->videoStatus > 0.0f)) return false;
    if (statusVideo_) {
        // Until the video has answered and its level is in (or it failed); one that never answers
        // must not stop the play.
        constexpr int kVideoPatienceFrames = 60 * 60;
        if (!statusVideoAnswered_ && ++statusVideoFrames_ < kVideoPatienceFrames) return true;
        statusVideo_ = nullptr;
        settle_ = 0;
        return false;
    }
    if (statusOfferWeighed_) return false;
    const UIManager* ui = UIManager::instance;
    const StatusButton* offer = nullptr;
    for (const StatusButton* button : ui->StatusButton) {
        if (button && button->movieLevelUpFlg && Usable(button->Button)) offer = button;
    }
    if (!offer) return false;
    // The panel slides back in after a result; let it come to rest before aiming at a button.
    if (++settle_ < kSettleFrames) return true;
    settle_ = 0;
    statusOfferWeighed_ = true;
    if (!ChanceOf(style_->videoStatus)) return false;
    statusVideo_ = offer;
    statusVideoFrames_ = 0;
    statusVideoAnswered_ = false;
    Press(*offer->Button);
    return true;
}

bool Bot::Chores() {
    UIManager* ui = UIManager::instance;
    if (!ui) return false;
    // A chest room notice may still come up over the title after the room has closed.
    if (RewardWindows()) return true;
    if (OfflineRewardUI* offline = ui->OfflineRewardUI; offline && offline->active) {
        using O = OfflineRewardUI::UIOfflineRewardState;
        if (offline->state() != O::In && offline->state() != O::Hold) {
            settle_ = 0;
            return true;
        }
        if (++settle_ < kSettleFrames) return true;
        settle_ = 0;
        if (!videoTried_ && Usable(offline->btMovie) &&
            ChanceOf(style_ ? style_->videoOffline : kVideoChance)) {
            videoTried_ = true;
            Press(*offline->btMovie);
            return true;
        }
        videoTried_ = true;
        if (Usable(offline->btCollect)) Press(*offline->btCollect);
        return true;
    }
    if (FreeUpgrade()) return true;
    // The upgrade the policy wants among those within reach (the cheapest by default, the first of
    // equal prices); video offers are left alone.
    const SavePrefs* save = SavePrefs::instance;
    const double coins = save ? save->coin : 0.0;
    const Policy policy = style_ ? style_->policy : Policy::Cheapest;
    auto level = [save](const StatusButton* b) { return save ? save->getStatusLevel(b->Status) : 0; };
    auto better = [&](const StatusButton* a, const StatusButton* b) {
        if (policy == Policy::StrengthFirst) {
            const bool as = a->Status == StatusKind::strength, bs = b->Status == StatusKind::strength;
            if (as != bs) return as;
        }
        if (policy == Policy::Balanced && level(a) != level(b)) return level(a) < level(b);
        return a->setPrice < b->setPrice;
    };
    StatusButton* best = nullptr;
    for (StatusButton* button : ui->StatusButton) {
        // The price first: asking a button whether it takes touches walks its groups.
        if (!button || button->movieLevelUpFlg || !(button->setPrice < coins) || !Usable(button->Button))
            continue;
        if (!best || better(button, best)) best = button;
    }
    if (!best) {
        settle_ = 0;
        return false;
    }
    // The panel slides back in after a result; let it come to rest before aiming at a button.
    if (++settle_ < kSettleFrames) return true;
    settle_ = kSettleFrames - 12;
    Press(*best->Button);

    return true;
}

}  // namespace run

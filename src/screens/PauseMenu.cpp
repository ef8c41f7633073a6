#include "screens/PauseMenu.h"

#include <algorithm>
#include <iterator>

#include "platform/audio/AudioSystem.h"
#include "platform/bridge/DeviceServices.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiDrawOrder.h"
#include "platform/ui/UiElement.h"
#include "presentation/AudioManager.h"
#include "save/SavePrefs.h"
#include "screens/TutorialManager.h"

namespace {

constexpr float kCanvasW = 1080.0f;
constexpr float kPanelW = 820.0f;
constexpr float kItemH = 130.0f;
constexpr float kItemGap = 16.0f;
constexpr float kPanelPad = 150.0f;  // room for the title above the items
constexpr float kPanelTop = 1560.0f;
// The controls help: nearly the canvas' width, so each row's keys and deed fit at one size.
constexpr float kHelpMargin = 40.0f;
constexpr float kHelpTop = 1780.0f;
constexpr float kHelpBottom = 400.0f;

}  // namespace

void PauseMenu::Awake() {
    instance = this;
    if (SavePrefs::instance) volume_ = std::clamp(SavePrefs::instance->masterVolume, 0, 100);
    if (platform::AudioSystem* audio = services().audio)
        audio->SetMasterVolume(static_cast<float>(volume_) / 100.0f);
    if (platform::DeviceServices* device = services().device) {
        backgroundToken_ = device->ApplicationPause.Subscribe([this](bool paused) {
            if (paused && followsBackground) Open(Reason::Background);
        });
    }
}

void PauseMenu::OnDestroy() {
    backgroundToken_.Reset();
    if (instance == this) instance = nullptr;
}

bool PauseMenu::FreezesGame() const {
    if (!open_) return false;
    // The guided first play keeps running while the game is away.
    const bool tutorial = TutorialManager::instance && TutorialManager::instance->GetTutorialFlg();
    return !(reason_ == Reason::Background && tutorial);
}

void PauseMenu::Freeze(bool frozen) {
    platform::AudioSystem* audio = services().audio;
    if (!audio) return;
    if (frozen && !audio->paused()) {
        audio->SetPaused(true);
        audioPausedByUs_ = true;
    } else if (!frozen && audioPausedByUs_) {
        audio->SetPaused(false);
        audioPausedByUs_ = false;
    }
}

void PauseMenu::Open(Reason reason) {
    if (open_) return;  // the first reason stands: a menu the player opened stays the player's
    open_ = true;
    reason_ = reason;
    page_ = Page::Main;
    selected_ = Item::Resume;
    Freeze(FreezesGame());
}

void PauseMenu::Resume() {
    if (!open_) return;
    open_ = false;
    Freeze(false);
    // Whatever was pressed to choose in the menu is not meant for the game.
    if (platform::Input* input = services().input) input->Clear();
}

void PauseMenu::Move(int delta) {
    if (!open_ || page_ != Page::Main) return;
    const int next = (static_cast<int>(selected_) + delta % kItemCount + kItemCount) % kItemCount;
    selected_ = static_cast<Item>(next);
}

void PauseMenu::Adjust(int delta) {
    if (!open_ || page_ != Page::Main || delta == 0) return;
    switch (selected_) {
        case Item::Volume:
            SetVolume(volume_ + (delta > 0 ? kVolumeStep : -kVolumeStep));
            break;
        case Item::Sound:
            SetSound(!soundOn());
            break;
        case Item::Fullscreen:
            if (onToggleFullscreen) onToggleFullscreen();
            break;
        default:
            break;
    }
}

void PauseMenu::Activate() {
    if (!open_) return;
    if (page_ == Page::Controls) {
        page_ = Page::Main;
        return;
    }
    switch (selected_) {
        case Item::Resume:
            Resume();
            break;
        case Item::Sound:
            SetSound(!soundOn());
            break;
        // Taking the volume steps it up, and from full back to silence, so one button reaches every value.
        case Item::Volume:
            SetVolume(volume_ >= 100 ? 0 : volume_ + kVolumeStep);
            break;
        case Item::Fullscreen:
            if (onToggleFullscreen) onToggleFullscreen();
            break;
        case Item::Controls:
            page_ = Page::Controls;
            break;
        case Item::Quit:
            if (onQuit) onQuit();
            break;
    }
}

void PauseMenu::Back() {
    if (!open_) return;
    if (page_ == Page::Controls)
        page_ = Page::Main;
    else
        Resume();
}

bool PauseMenu::Tap(platform::Vec2 p) {
    if (!open_) return false;
    if (page_ == Page::Controls) {
        if (BackBox().Contains(p)) page_ = Page::Main;
        return PanelBox(Page::Controls).Contains(p);
    }
    for (int i = 0; i < kItemCount; ++i) {
        const Item item = static_cast<Item>(i);
        const Box box = ItemBox(item);
        if (!box.Contains(p)) continue;
        selected_ = item;
        // The volume row is a pair of buttons: its left half turns down, its right half up.
        if (item == Item::Volume)
            SetVolume(volume_ + (p.x < box.Center().x ? -kVolumeStep : kVolumeStep));
        else
            Activate();
        return true;
    }
    return PanelBox().Contains(p);
}

bool PauseMenu::soundOn() const {
    return SavePrefs::instance ? SavePrefs::instance->soundEnable : true;
}

void PauseMenu::SetSound(bool on) {
    // The one sound switch of the game: the same mute and the same saved key as the collection screen's.
    if (AudioManager::instance) AudioManager::instance->SoundEnableChange(on);
    if (SavePrefs::instance) SavePrefs::instance->SetSoundEnableSave(on);
}

void PauseMenu::SetVolume(int percent) {
    volume_ = std::clamp(percent, 0, 100);
    if (platform::AudioSystem* audio = services().audio)
        audio->SetMasterVolume(static_cast<float>(volume_) / 100.0f);
    if (SavePrefs::instance) SavePrefs::instance->SetMasterVolumeSave(volume_);
}

std::optional<bool> PauseMenu::SwitchValue(Item item) const {
    switch (item) {
        case Item::Sound:
            return soundOn();
        case Item::Fullscreen:
            return fullscreen;
        default:
            return std::nullopt;
    }
}

PauseMenu::Box PauseMenu::PanelBox(Page page) {
    if (page == Page::Controls)
        return {kHelpMargin, kHelpBottom, kCanvasW - 2.0f * kHelpMargin, kHelpTop - kHelpBottom};
    const float h = kPanelPad + kItemCount * (kItemH + kItemGap) + 40.0f;
    return {(kCanvasW - kPanelW) * 0.5f, kPanelTop - h, kPanelW, h};
}

PauseMenu::Box PauseMenu::ItemBox(Item item) {
    const Box panel = PanelBox();
    const float top = panel.y + panel.h - kPanelPad;
    const float y = top - (static_cast<float>(item) + 1) * (kItemH + kItemGap) + kItemGap;
    return {panel.x + 50.0f, y, panel.w - 100.0f, kItemH};
}

PauseMenu::Box PauseMenu::BackBox() {
    const Box panel = PanelBox(Page::Controls);
    return {panel.x + 50.0f, panel.y + 30.0f, panel.w - 100.0f, kItemH - 30.0f};
}

// At the left, just under the top strip: the bottom corners hold the upgrade buttons on the title
// and ACTION in flight, the right under the strip the collection's button, and the strip is full.
PauseMenu::Box PauseMenu::PauseButton() {
    return {20.0f, 1500.0f, 96.0f, 96.0f};
}

bool PauseMenu::PauseButtonShown() const {
    if (open_ || !buttonPlace || !buttonPlace->IsInteractableInHierarchy()) return false;
    // Its corners and its centre: a panel over any part of it would have it drawn over the panel.
    // One walk of the interface finds what takes a tap at each, as the hit test would.
    const Box b = PauseButton();
    const float in = 2.0f;
    const platform::Vec2 probes[] = {b.Center(),
                                     {b.x + in, b.y + in},
                                     {b.x + b.w - in, b.y + in},
                                     {b.x + in, b.y + b.h - in},
                                     {b.x + b.w - in, b.y + b.h - in}};
    const platform::UiElement* top[std::size(probes)] = {};
    platform::UiDrawOrder::ForEach(buttonPlace->scene(), [&](const platform::UiDrawItem& item) {
        if (!item.blocksRaycasts) return;
        for (const auto& c : item.object->components()) {
            const auto* element = dynamic_cast<const platform::UiElement*>(c.get());
            if (!element || !element->enabled() || !element->raycastTarget) continue;
            for (size_t i = 0; i < std::size(probes); ++i) {
                if (item.box.Contains(probes[i]) && (!item.clip || item.clip->Contains(probes[i])))
                    top[i] = element;
            }
        }
    });
    for (const platform::UiElement* e : top) {
        if (e != buttonPlace) return false;
    }
    return true;
}

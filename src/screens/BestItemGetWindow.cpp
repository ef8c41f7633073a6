/*
 * Shows one of two picture and text pairs, for a skin or an action, and drives the window's
 * animation. Both openers go through Open, which sets the contents, activates the object and
 * enters In; OKButton leads to Out.
 */
#include "screens/BestItemGetWindow.h"

#include "platform/core/SceneObject.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "presentation/AudioManager.h"
#include "screens/ChestRoomWindow.h"
#include "screens/WindowPose.h"

namespace {

void SetShown(platform::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

}  // namespace

void BestItemGetWindow::Open(bool skin) {
    platform::UiImage* image = skin ? skinImage : actionImage;
    // With no picture to take from the room, the image keeps the one it had.
    if (image && ChestRoomWindow && !ChestRoomWindow->BestRewardImage.empty()) {
        image->picture = ChestRoomWindow->BestRewardImage;
    }
    SetShown(skinImage, skin);
    SetShown(skinTxt, skin);
    SetShown(actionImage, !skin);
    SetShown(actionTxt, !skin);
    gameObject().SetActive(true);
    WindowChange(WindowState::In);
}

void BestItemGetWindow::OpenSkinImage() {
    Open(true);
}

void BestItemGetWindow::OpenActionImage() {
    Open(false);
}

// Records the state, then passes its number to the animator; the enum values therefore have to
// match the animator's "No".
void BestItemGetWindow::WindowChange(WindowState state) {
    windowState_ = state;
    if (WindowAnimator) {
        WindowAnimator->SetInteger("No", static_cast<int>(state));
        WindowAnimator->SetTrigger("Change");
    }
    if (auto* pose = gameObject().GetComponent<WindowPose>()) pose->Apply();
}

void BestItemGetWindow::OKButton() {
    // Once the window is leaving, further taps neither repeat the sound nor restart the exit.
    if (windowState_ != WindowState::In && windowState_ != WindowState::Hold) return;
    if (AudioManager::instance)
        AudioManager::instance->PlaySE(AudioManager::SE::Button, AudioManager::SEPattern::Shot, 1.0f);
    WindowChange(WindowState::Out);
}

/*
 * Brings three keys from the chest room window's top row into this window, then leads on to that
 * room. Opening through WindowChange starts MoveKey, and ChestRoomButton closes the window and
 * opens the room after a delay. The delays run on the tween service and are bound to this object.
 */
#include "screens/GoChestRoomWindow.h"

#include "platform/core/SceneNode.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/motion/TweenService.h"
#include "presentation/AudioManager.h"
#include "screens/ChestRoomWindow.h"
#include "screens/WindowPose.h"

namespace {

void PlaySE(AudioManager::SE se, float vol) {
    if (AudioManager::instance) AudioManager::instance->PlaySE(se, AudioManager::SEPattern::Shot, vol);
}

}  // namespace

void GoChestRoomWindow::WindowChange(WindowState state) {
    if (state == WindowState::In) {
        gameObject().SetActive(true);
        MoveKey();
    }
    windowState_ = state;
    if (WindowAnimator) {
        WindowAnimator->SetInteger("No", static_cast<int>(state));
        WindowAnimator->SetTrigger("Change");
    }
    if (auto* pose = gameObject().GetComponent<WindowPose>()) pose->Apply();
}

void GoChestRoomWindow::MoveKey() {
    for (int i = 0; i < 3; ++i) {
        platform::SceneNode* key = keyTransform[static_cast<size_t>(i)];
        // Each key first takes the position of its counterpart in the top row, and the row is
        // hidden afterwards, so the keys seem to lift off from it.
        if (key && ChestRoomWindow) key->SetPosition(ChestRoomWindow->GetTopKeyPosition(i));
    }
    if (ChestRoomWindow) ChestRoomWindow->ChangeActiveTopKeyRoot(false);
    platform::TweenService* tweens = services().tweens;
    if (!tweens) return;
    platform::Sequence entrance = tweens->NewSequence();
    entrance.Wait(0.5f);
    for (size_t i = 0; i < 3; ++i) {
        // Keys set off 0.5, 0.8 and 1.1 seconds after opening. Each sound follows 0.3 seconds
        // behind its key, during the half-second move.
        entrance.Call([this, i, tweens] {
            tweens->DelayedCall(0.3f, platform::TimeBase::Real, [] { PlaySE(AudioManager::SE::Open2, 0.5f); })
                .BindTo(gameObject());
            if (keyTransform[i] && defaultPosition[i])
                tweens->Move(*keyTransform[i], defaultPosition[i]->position(), 0.5f);
        });
        if (i < 2) entrance.Wait(0.3f);
    }
    entrance.BindTo(gameObject());
}

void GoChestRoomWindow::ChestRoomButton() {
    // No way back: one press leads into the room, a second is not another visit.
    if (windowState_ != WindowState::In && windowState_ != WindowState::Hold) return;
    PlaySE(AudioManager::SE::Button, 1.0f);
    // Going to Out at once makes the check above turn away a second press during the one-second
    // wait below.
    WindowChange(WindowState::Out);
    if (!services().tweens) return;
    services()
        .tweens
        ->DelayedCall(1.0f, platform::TimeBase::Real,
                      [this] {
                          if (ChestRoomWindow)
                              ChestRoomWindow->WindowChange(ChestRoomWindow::WindowState::In);
                      })
        .BindTo(gameObject());
}

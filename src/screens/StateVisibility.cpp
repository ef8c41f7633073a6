/*
 * Shows and hides objects according to a current state, and lays children out in a centred grid.
 * StateVisibility rereads its animator's parameter at every late update, while GameStateVisibility
 * goes idle once it has applied a state and is woken by the StateManager's change event.
 */
#include "screens/StateVisibility.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/motion/AnimatorHandle.h"
#include "play/StateManager.h"

void StateVisibility::Apply() {
    if (!animator) return;
    const int state = animator->Get(parameter_.In(*animator, parameter));
    for (auto& [part, states] : parts) {
        if (!part) continue;
        const bool show = states.count(state) > 0;
        if (part->activeSelf() != show) part->SetActive(show);
    }
}

void GameStateVisibility::Apply() {
    if (!part || !StateManager::instance) return;
    const bool show = states.count(static_cast<int>(StateManager::instance->GetCurrentState())) > 0;
    if (part->activeSelf() != show) part->SetActive(show);
}

void GameStateVisibility::Awake() {
    stateChanged_ = StateManager::Changed.Subscribe([this] { SetLateUpdateIdle(false); });
}

void GameStateVisibility::OnDestroy() {
    stateChanged_.Reset();
}

void GameStateVisibility::LateUpdate() {
    // Its part is its own to show: once shown or hidden for this state, nothing changes until the
    // state does.
    const bool ready = part && StateManager::instance;
    Apply();
    // Goes idle only if the part and the manager were both there; otherwise Apply did nothing and
    // has to be tried again next frame.
    if (ready) SetLateUpdateIdle(true);
}

void GridLayout::Arrange() {
    const auto& children = gameObject().children();
    const int n = static_cast<int>(children.size());
    if (n == 0 || columns < 1) return;
    // Rounds up: 5 children in 3 columns make (5 + 2) / 3 = 2 rows. With 300 by 300 cells, left is
    // -300 and top is 150, so the fifth child lands at (0, -150).
    const int rows = (n + columns - 1) / columns;
    const int usedColumns = std::min(n, columns);
    const float left = -0.5f * cellWidth * static_cast<float>(usedColumns - 1);
    const float top = 0.5f * cellHeight * static_cast<float>(rows - 1);
    for (int i = 0; i < n; ++i) {
        platform::Placement& at = children[static_cast<size_t>(i)]->node().localPosition;
        at = platform::Vec3(left + cellWidth * static_cast<float>(i % columns),
                            top - cellHeight * static_cast<float>(i / columns), at.z);
    }
}

/*
 * Switches both stages off before turning on the one asked for, so they are not shown together; a
 * stage left unset is skipped, and then none is shown.
 */
#include "presentation/OutRenderManager.h"

#include "platform/core/SceneObject.h"

void OutRenderManager::Awake() {
    instance = this;
}

void OutRenderManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void OutRenderManager::SetRenderObject(RenderObject render) {
    DisableAllObject();
    if (render == RenderObject::ChestRoom && ChestRoom) ChestRoom->SetActive(true);
    if (render == RenderObject::LuckyBox && LuckyBox) LuckyBox->SetActive(true);
}

void OutRenderManager::DisableAllObject() {
    if (LuckyBox) LuckyBox->SetActive(false);
    if (ChestRoom) ChestRoom->SetActive(false);
}

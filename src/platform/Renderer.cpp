/*
 * Gives a renderer its own material clone on first use, and a new one once sharedMaterial is
 * replaced.
 */
#include "platform/Renderer.h"

#include "platform/SceneObject.h"

namespace platform {

MaterialHandle& Renderer::material() {
    if (!owned_.valid() || !(sharedMaterial == owned_)) {
        owned_ = sharedMaterial.Clone(sharedMaterial.name() + " (" + gameObject().name() + ")");
        sharedMaterial = owned_;
    }
    return sharedMaterial;
}

}  // namespace platform

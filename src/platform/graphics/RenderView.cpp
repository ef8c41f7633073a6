/*
 * Projects world points onto the canvas and picks the view to show. The one-argument projection
 * takes position and rotation from the node and passes them to the three-argument one, which holds
 * the perspective maths.
 */
#include "platform/graphics/RenderView.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/SceneObject.h"

namespace platform {

Vec3 RenderView::WorldToScreen(const Vec3& world) const {
    const glm::mat4 m = gameObject().node().WorldMatrix();
    glm::mat3 rotation(1.0f);
    for (int i = 0; i < 3; ++i) {
        const Vec3 c(m[i]);
        const float len = glm::length(c);
        // Unit columns leave a rotation without scale, which the transpose in the other overload
        // relies on as its inverse. A zero-length column keeps its identity axis.
        if (len > 0.0f) rotation[i] = c / len;
    }
    return WorldToScreen(world, Vec3(m[3]), rotation);
}

Vec3 RenderView::WorldToScreen(const Vec3& world, const Vec3& cameraPosition,
                               const glm::mat3& cameraRotation) const {
    const Vec3 local = glm::transpose(cameraRotation) * (world - cameraPosition);
    const float depth = local.z;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float aspect = canvasSize.x / canvasSize.y;
    // A point in the camera's own plane has no projection, so the canvas centre stands in for it.
    if (std::abs(depth) < 1e-6f || tanHalf <= 0.0f) return {canvasSize.x * 0.5f, canvasSize.y * 0.5f, depth};
    // Behind the camera depth is negative and x and y come out mirrored, so check the returned z
    // before using them.
    const float ndcX = local.x / (depth * tanHalf * aspect);
    const float ndcY = local.y / (depth * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * canvasSize.x, (ndcY + 1.0f) * 0.5f * canvasSize.y, depth};
}

RenderView* RenderView::SelectLive(const std::vector<RenderView*>& views) {
    RenderView* best = nullptr;
    for (RenderView* v : views) {
        if (!v || !v->isActiveAndEnabled()) continue;
        if (!best || v->priority >= best->priority) {
            best = v;
        }
    }
    return best;
}

}  // namespace platform

#pragma once

#include <array>

#include "render/RenderFrame.h"

namespace platform {
class Scene;
}

namespace devtools {

// Which of the sixteen planet styles the game's boss planets give a ring (from the built scene).
using RingedStyles = std::array<bool, 16>;
RingedStyles RingedPlanetStyles(const platform::Scene* scene);

// A fixed line-up of every procedural mesh and look (four rocks, gold, the sixteen planet styles,
// rings, a cave, fragments, glow, particles and a trail) for checking the renderer by eye without
// playing: `starvane --capture DIR --shots gallery`.
void BuildGallery(render::RenderFrame& frame, int page, const RingedStyles& ringed);
constexpr int kGalleryPages = 5;  // 0..4: one per space layer, planets and rocks on each

}  // namespace devtools

#pragma once

#include "render/RenderFrame.h"

namespace devtools {

// A fixed line-up of every procedural mesh and look (four rocks, gold, the sixteen planet styles,
// rings, a cave, fragments, glow, particles and a trail) for checking the renderer by eye without
// playing: `starvane --capture DIR --shots gallery`.
void BuildGallery(render::RenderFrame& frame, int page);
constexpr int kGalleryPages = 5;  // 0..4: one per space layer, planets and rocks on each

}  // namespace devtools

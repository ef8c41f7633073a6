#include "scene/SceneParts.h"

namespace scene {

void BuildFoundation(GameScene& /*game*/) {}

}  // namespace scene

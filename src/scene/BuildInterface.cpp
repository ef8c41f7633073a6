#include "scene/SceneParts.h"

namespace scene {

void BuildInterface(GameScene& /*game*/) {}

}  // namespace scene

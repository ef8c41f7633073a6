#include "scene/SceneParts.h"

namespace scene {

void BuildField(GameScene& /*game*/) {}

}  // namespace scene

#include "scene/SceneParts.h"

namespace scene {

void BuildPresentation(GameScene& /*game*/) {}

}  // namespace scene

#pragma once

#include <functional>

namespace platform {

class SceneObject;

// What an editor would call a prefab: a function that builds a fresh copy of an object (with its
// components and children) under the given parent and returns it. The composition root makes
// them; pools and screens call them as often as they need copies.
using Template = std::function<SceneObject&(SceneObject& parent)>;

}  // namespace platform

#pragma once

#include <glm/vec3.hpp>

#include <high/Top.h>

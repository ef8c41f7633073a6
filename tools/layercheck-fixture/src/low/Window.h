#pragma once

#include <SDL.h>
#include <GL/gl.h>
#include <imgui.h>

#pragma once

#include <SDL.h>

#include "high/Top.h"

#pragma once

#include <vector>

#include "low/Base.h"

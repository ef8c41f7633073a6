#pragma once

// A comment naming "high/Top.h" is not an include.

#include "high/Top.h"

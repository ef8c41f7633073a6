#pragma once

#include <functional>

#include "devtools/ScriptedTour.h"

namespace devtools {

// Between plays, as the bot goes through them: the earnings of a time away, a result, and the
// title's upgrade buttons with one offered for a video. The game is left to the bot except for the
// first window, which needs a time away (made up unless the run was started with one), and the
// offer, which needs a button out of reach; `stopBot` keeps the bot off the next play.
class LoopTour : public ScriptedTour {
public:
    LoopTour(bool awayGiven, std::function<void()> stopBot);
};

}  // namespace devtools

#include "scene/Headless.h"

#include "platform/Log.h"

namespace scene {

// The game scene itself arrives with the play controller; until then a headless run cannot start
// and says so instead of pretending to have played.
int RunHeadless(const HeadlessOptions& /*options*/) {
    platform::Log::Error("headless: the game scene is not available in this build yet");
    return 2;
}

}  // namespace scene

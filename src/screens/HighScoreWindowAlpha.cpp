/*
 * Dims a UI group to alphaPower when a rect trigger enters and sets full opacity when one leaves.
 */
#include "screens/HighScoreWindowAlpha.h"

#include "platform/ui/UiGroupAlpha.h"

void HighScoreWindowAlpha::OnRectTriggerEnter(platform::RectTrigger& /*other*/) {
    if (highScoreWindowGroup) highScoreWindowGroup->alpha = alphaPower;
}

void HighScoreWindowAlpha::OnRectTriggerExit(platform::RectTrigger& /*other*/) {
    if (highScoreWindowGroup) highScoreWindowGroup->alpha = 1.0f;
}

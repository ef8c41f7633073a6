#include <gtest/gtest.h>

#include "screens/LoopFixture.h"
#include "screens/LuckyBoxWindow.h"

namespace looptest {
namespace {

class RewardPacing : public LoopFixture {};

// A lucky box at its spawn count opens before the result only when a video can be shown (a video
// that will fail still can); without one the result comes straight in. The counter starts over
// either way.
TEST_F(RewardPacing, ADueLuckyBoxOpensOnlyWhileAVideoCanBeShown) {
    using Box = LuckyBoxWindow::WindowState;
    for (const Video video : {Video::Ready, Video::Failing, Video::Absent}) {
        SCOPED_TRACE(static_cast<int>(video));
        game_.reset();
        prefs_.DeleteAll();
        prefs_.SetInt("luckyBoxCount", 4);
        plugin_.video = video;
        Build();
        PlayToTheEnd();
        LuckyBoxWindow& box = *ui().LuckyBoxWindow;
        ASSERT_TRUE(
            RunUntil([&] { return box.windowState() == Box::In || result().state() == Result::In; }, 3.0f));
        EXPECT_EQ(box.windowState() == Box::In, video != Video::Absent);
        EXPECT_EQ(result().state() == Result::In, video == Video::Absent);
        EXPECT_EQ(save().luckyBoxCount, 0);
    }
}

}  // namespace
}  // namespace looptest

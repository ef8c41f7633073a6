/*
 * Plays short scripted tours and compares a text trace of what they did with the expected order. A
 * tour is built by chained calls, started once, then advanced frame by frame until it is done.
 * Frames, callbacks and pictures all write into one string, so a step that lands a frame early or
 * late changes the text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devtools/ScriptedTour.h"
#include "support/LogCapture.h"

namespace {

using devtools::ScriptedTour;

// Runs a tour as the front end does: one game step a frame ('|'), then the tour, again after each
// picture it asks for more; the calls write their letter into the same trace.
std::string Drive(ScriptedTour& tour, std::string& trace, double dt = 0.25) {
    // Start comes before the first '|', which is why a Setup callback's letter leads its trace.
    // The limit of 100 frames keeps a stuck tour from hanging the test.
    tour.Start();
    for (int frame = 0; frame < 100 && !tour.done(); ++frame) {
        trace += '|';
        do {
            const std::string shot = tour.Advance(dt);
            if (!shot.empty()) trace += "[" + shot + "]";
        } while (tour.again());
    }
    return trace;
}

TEST(ScriptedTour, StepsActAndShootOnTheirFrames) {
    struct Case {
        const char* what;
        void (*build)(ScriptedTour&, std::string&);
        const char* trace;
    };
    const Case cases[] = {
        {"a beat acts after a step, waits its seconds and shoots; the next beat acts a frame later",
         [](ScriptedTour& t, std::string& s) {
             t.Beat("a", 0.5f, [&s] { s += 'A'; }).Beat("", 0.25f, [&s] { s += 'B'; });
             t.Beat("c", 0.0f, nullptr);
         },
         "|A||[a]|B|||[c]"},
        {"setup comes before the first step; pictures and calls after a picture share its frame",
         [](ScriptedTour& t, std::string& s) {
             t.Setup([&s] { s += 'S'; }).Shot("x").Call([&s] { s += 'C'; }).Shot("y").HoldFrames(2).Shot("z");
         },
         "S|[x]C[y]||[z]"},
        {"a hold counts whole frames of the step; a wait for what holds already takes none",
         [](ScriptedTour& t, std::string& s) {
             // At 0.25 s a frame, 0.6 s is first covered on the third frame, at 0.75 s.
             t.Hold(0.6).Until([] { return true; }, 0.0, "never").Call([&s] { s += 'H'; }).Shot("h");
         },
         "|||H[h]"},
        {"a held wait needs its frames in a row: a frame without starts the count again",
         [](ScriptedTour& t, std::string&) {
             // The counter is shared because the stored condition outlives this builder. The third
             // Y in a row is the sixth character, hence six frames.
             auto frame = std::make_shared<int>(0);
             t.UntilHeld([frame] { return std::string("YYnYYYn")[(*frame)++] == 'Y'; }, 3, 10.0, "never")
                 .Shot("held");
         },
         "||||||[held]"},
    };
    for (const Case& c : cases) {
        ScriptedTour tour;
        std::string trace;
        c.build(tour, trace);
        EXPECT_EQ(Drive(tour, trace), c.trace) << c.what;
        // A tour that failed is done as well, so both flags are checked.
        EXPECT_TRUE(tour.done() && !tour.failed()) << c.what;
    }
}

TEST(ScriptedTour, AWaitThatNeverEndsFailsTheTourWithItsMessage) {
    testsupport::LogCapture log;
    int frames = 0;
    ScriptedTour tour;
    // The condition would come true on frame 6, one frame after the wait has run out.
    tour.Until([&frames] { return frames == 6; }, 1.0, "the window never came in").Shot("never taken");
    tour.Start();
    while (!tour.done()) {
        ++frames;
        EXPECT_EQ(tour.Advance(0.25), "");
    }
    // Checked when reached and after each of the four frames that one second allows, then given up.
    EXPECT_EQ(frames, 5);
    EXPECT_TRUE(tour.failed());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "the window never came in");
}

}  // namespace

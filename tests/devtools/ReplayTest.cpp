#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "devtools/DebugManager.h"
#include "devtools/Replay.h"
#include "devtools/ReplayClock.h"
#include "devtools/ReplayRecorder.h"
#include "platform/bridge/DeviceServices.h"
#include "platform/core/Log.h"
#include "platform/store/MemoryPrefStore.h"
#include "platform/ui/Input.h"
#include "run/Bot.h"
#include "run/Headless.h"
#include "run/ReplayRun.h"
#include "save/SavePrefs.h"
#include "scene/GameScene.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

// The process id in the name keeps test processes that run side by side from writing over each
// other's files; within one process the name argument has to tell them apart.
fs::path TempFile(const std::string& name) {
    return fs::temp_directory_path() / ("starvane-replay-" + std::to_string(::getpid()) + "-" + name);
}

// Binary mode keeps the bytes as written, since some tests cut the text at counted offsets. A file
// that cannot be opened gives an empty string.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// For text that has to be readable. A parse error fails the calling test with its message, but the
// test carries on with an empty Replay instead of dereferencing an empty result.
Replay Parse(const std::string& text) {
    std::istringstream in(text);
    std::string error;
    auto r = Replay::Parse(in, error);
    EXPECT_TRUE(r) << error;
    return r ? *r : Replay{};
}

int Play(const Replay& r, std::string* said = nullptr) {
    std::ostringstream out;
    const int code = run::RunReplay(r, out);
    if (said) *said = out.str();
    return code;
}

// A bot play recorded by the headless runner, as `starvane --headless --bot --record` writes it.
struct BotRecording {
    std::string line;  // the runner's play line
    Replay replay;
};

BotRecording RecordBotPlay(platform::MemoryPrefStore& store, uint32_t seed, const std::string& name,
                           int plays = 1) {
    const fs::path file = TempFile(name + ".jsonl");
    run::HeadlessOptions h;
    h.bot = true;
    h.plays = plays;
    h.seed = seed;
    h.prefs = &store;
    h.recordPath = file.string();
    h.clockMs = 1766000000000;
    std::ostringstream out;
    h.out = &out;
    EXPECT_EQ(run::RunHeadless(h), 0) << out.str();
    BotRecording r{out.str(), Parse(Slurp(file))};
    fs::remove(file);
    return r;
}

TEST(Replay, BotPlaysReplayToTheSameHashes) {
    struct Case {
        const char* name;
        std::map<std::string, int> save;
        bool throughABoss;
        int plays = 1;
        bool tripled = false;  // some result of the run was tripled by a video
    };
    const Case cases[] = {
        {"guided first play", {}, false},
        // Results paid (one tripled by video), upgrades bought at the title, the next play begun.
        {"plays through results", {}, false, 4, true},
        {"strong player",
         {{"playCount", 12},
          {"level", 24},
          {"strengthLevel", 40},
          {"speedLevel", 40},
          {"staminaLevel", 40},
          {"offlineLevel", 40}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MemoryPrefStore store;
        for (const auto& [k, v] : c.save) store.SetInt(k, v);
        store.Save();
        const BotRecording rec = RecordBotPlay(store, 3, "bot", c.plays);
        EXPECT_NE(rec.line.find("play " + std::to_string(c.plays) + ":"), std::string::npos) << rec.line;
        if (c.tripled) {
            EXPECT_NE(rec.line.find("(x3)"), std::string::npos) << rec.line;
        }
        if (c.throughABoss) {
            EXPECT_EQ(rec.line.find("bosses 0"), std::string::npos) << rec.line;
        }
        // Everything the game found in the store at the start is in the replay.
        for (const auto& [k, v] : c.save) EXPECT_EQ(std::get<int>(rec.replay.save.at(k)), v) << k;
        EXPECT_GT(rec.replay.marks.size(), 5u);
        EXPECT_GT(rec.replay.events.size(), 10u);
        std::string said;
        EXPECT_EQ(Play(rec.replay, &said), run::kReplaySame) << said;
        EXPECT_NE(said.find(std::to_string(rec.replay.marks.size() + 1) + " state hashes the same"),
                  std::string::npos)
            << said;
        // The replay played the recorded touches, not a bot of its own: without them it parts.
        Replay still = rec.replay;
        std::erase_if(still.events, [](const Replay::Event& e) {
            return std::holds_alternative<platform::Input::Fed>(e.what);
        });
        EXPECT_EQ(Play(still, &said), run::kReplayDiffers);
    }
}

TEST(Replay, ADifferentStartStopsAtTheFirstHashAndNamesThePart) {
    platform::MemoryPrefStore store;
    store.SetString("coin", "1000");
    store.Save();
    Replay r = RecordBotPlay(store, 5, "start").replay;
    r.save["coin"] = std::string("1001");
    std::string said;
    EXPECT_EQ(Play(r, &said), run::kReplayDiffers);
    EXPECT_NE(said.find("frame 60: coins"), std::string::npos) << said;

    Replay seeded = RecordBotPlay(store, 5, "seed").replay;
    seeded.seed += 1;
    EXPECT_EQ(Play(seeded, &said), run::kReplayDiffers);
    EXPECT_NE(said.find("random"), std::string::npos) << said;
}

// What the window does: frame times that wander and stall, a trip to the background, developer
// buttons between frames. Recorded by hand the way the front end records.
std::string RecordWindowLikeRun(int frames) {
    const fs::path file = TempFile("window.jsonl");
    platform::MemoryPrefStore store;
    store.SetInt("level", 3);
    store.Save();
    const int64_t start = 1766000000000;
    ReplayClock clock(start);
    ReplayRecorder recorder;
    std::string error;
    EXPECT_TRUE(recorder.Open(file.string(), 9, start, true, store.Snapshot(), error)) << error;
    scene::GameSceneOptions o;
    o.prefs = &store;
    o.clock = &clock;
    o.randomSeed = 9;
    o.devTools = true;
    {
        scene::GameScene game(o);
        recorder.Attach(*game.services().input, game.services().device);
        run::Bot bot(game, 77);
        std::mt19937 jitter(4);
        for (int f = 0; f < frames; ++f) {
            float dt = std::uniform_real_distribution<float>(0.012f, 0.021f)(jitter);
            if (f == 200) dt = 0.5f;  // a stall; the frame loop clamps it
            bot.BeforeFrame();
            if (f == 100) {
                recorder.Dev(DebugManager::Button::LevelUp, 0);
                DebugManager::instance->LevelUp();
                recorder.Dev(DebugManager::Button::StatusChangeUp, 2);
                DebugManager::instance->StatusChangeUp(2);
            }
            if (f == 150) game.services().device->NotifyPause(true);
            if (f == 170) game.services().device->NotifyPause(false);
            if (f == 180) game.services().input->PressKey(platform::Input::Key::Q);
            recorder.BeforeFrame(dt);
            clock.Advance(dt);
            game.Step(dt);
            recorder.AfterFrame(game.scene());
            bot.AfterFrame();
        }
        EXPECT_TRUE(recorder.Finish(game.scene()));
    }
    std::string text = Slurp(file);
    fs::remove(file);
    return text;
}

TEST(Replay, WindowFrameTimesButtonsAndPausesReplayExactly) {
    const Replay r = Parse(RecordWindowLikeRun(900));
    int frameTimes = 0, dev = 0, pauses = 0;
    for (const auto& e : r.events) {
        frameTimes += std::holds_alternative<Replay::FrameTime>(e.what);
        dev += std::holds_alternative<Replay::Dev>(e.what);
        pauses += std::holds_alternative<Replay::Pause>(e.what);
    }
    EXPECT_GT(frameTimes, 800);
    EXPECT_EQ(dev, 2);
    EXPECT_EQ(pauses, 2);
    std::string said;
    EXPECT_EQ(Play(r, &said), run::kReplaySame) << said;

    // The buttons count: a replay that leaves them out parts at the statuses.
    Replay noButtons = r;
    std::erase_if(noButtons.events,
                  [](const Replay::Event& e) { return std::holds_alternative<Replay::Dev>(e.what); });
    EXPECT_EQ(Play(noButtons, &said), run::kReplayDiffers);
    EXPECT_NE(said.find("statuses"), std::string::npos) << said;

    // Written out again, the replay reads back the same.
    EXPECT_EQ(Parse(r.ToText()).ToText(), r.ToText());
}

TEST(Replay, DamagedOrForeignFilesGiveOneClearError) {
    const std::string good = RecordWindowLikeRun(130);
    const std::string header = good.substr(0, good.find('\n') + 1);
    const std::string end = good.substr(good.rfind("{\"t\":\"end\""));
    struct Case {
        std::string text;
        std::string says;
    };
    const Case cases[] = {
        {"", "empty file"},
        {"PK\x03\x04 binary", "not a replay"},
        {"{\"some\":\"json\"}\n", "not a replay"},
        {"{\"starvane-replay\":2,\"seed\":1,\"clock\":0,\"dev\":false}\n" + end, "version 2"},
        {good.substr(0, good.size() - end.size()), "cut short"},
        {good.substr(0, good.size() - 20), "cut short"},
        {header + "{\"t\":\"dt\",\"f\":-1,\"s\":0.016}\n" + end, "\"f\" out of range"},
        {header + "{\"t\":\"dt\",\"f\":1,\"s\":1e999}\n" + end, "line 2"},
        {header + "{\"t\":\"dt\",\"f\":1,\"s\":0}\n" + end, "frame time of 0"},
        {header + "{\"t\":\"down\",\"f\":1,\"id\":0,\"x\":\"left\",\"y\":3}\n" + end,
         "\"x\" is not a number"},
        {header + "{\"t\":\"key\",\"f\":5}\n{\"t\":\"key\",\"f\":4,\"key\":\"Q\"}\n" + end, "no \"key\""},
        {header + "{\"t\":\"key\",\"f\":5,\"key\":\"Q\"}\n{\"t\":\"key\",\"f\":4,\"key\":\"Q\"}\n" + end,
         "comes after"},
        {header + "{\"t\":\"hash\",\"f\":61,\"hash\":{}}\n" + end, "a hash at frame 61"},
        {header + "{\"t\":\"warp\",\"f\":1}\n" + end, "unknown line type"},
        {"{\"starvane-replay\":1,\"seed\":-4,\"clock\":0,\"dev\":false}\n" + end, "\"seed\""},
        {"{\"starvane-replay\":1,\"seed\":1,\"clock\":0,\"dev\":false}\n{\"t\":\"dev\",\"f\":1,\"button\":"
         "\"LevelUp\"}\n" +
             end,
         "without the developer tools"},
        {good + "{\"t\":\"dt\",\"f\":1,\"s\":0.01}\n", "after the end"},
        // A start the clock cannot hold (2^53 ms is some 285,000 years on).
        {"{\"starvane-replay\":1,\"seed\":1,\"clock\":9007199254740992,\"dev\":false}\n" + end,
         "\"clock\" out of range"},
        // An end frame beyond the hashes the file holds: hours of stepping for a few lines.
        {good.substr(0, good.size() - end.size()) + "{\"t\":\"end\",\"f\":100000000" +
             end.substr(end.find(",\"hash\"")),
         "the end at frame 100000000 needs 1666666 hash lines, the file has 2"},
        {header + end, "needs 2 hash lines, the file has 0"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        std::string error;
        EXPECT_FALSE(Replay::Parse(in, error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << "wanted \"" << c.says << "\", got: " << error;
    }
    // From the file, one error line and the unreadable exit code.
    const fs::path file = TempFile("damaged.jsonl");
    std::ofstream(file) << good.substr(0, good.size() / 2);
    testsupport::LogCapture log;
    std::ostringstream out;
    EXPECT_EQ(run::RunReplayFile(file.string(), out), run::kReplayUnreadable);
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 1u);
    EXPECT_TRUE(log.Contains(platform::Log::Level::Error, file.string()));
    EXPECT_EQ(run::RunReplayFile(TempFile("absent.jsonl").string(), out), run::kReplayUnreadable);
    fs::remove(file);
}

// Whatever start a caller hands the clock, it reads a time the clock can hold.
TEST(Replay, AStartBeyondTheClocksRangeIsHeldAtItsEnd) {
    EXPECT_EQ(ReplayClock(9007199254740992).UtcNow(), ReplayClock(ReplayClock::kMaxStartMs).UtcNow());
    EXPECT_EQ(ReplayClock(-5).UtcNow(), ReplayClock(0).UtcNow());
}

// Bytes flipped, dropped, doubled and lines cut: the reader answers with an error or a replay,
// and a replay that reads plays to an answer, never a crash.
TEST(Replay, MutatedFilesNeverCrash) {
    const std::string good = RecordWindowLikeRun(130);
    std::mt19937 rng(12);
    int readable = 0, played = 0;
    for (int i = 0; i < 300; ++i) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(rng() % 3);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = rng() % text.size();
            switch (rng() % 5) {
                case 0:
                    text[at] = static_cast<char>(rng() % 256);
                    break;
                case 1:
                    text.erase(at, 1 + rng() % 8);
                    break;
                case 2:
                    text.insert(at, text.substr(at, 1 + rng() % 16));
                    break;
                case 3:
                    text.resize(at);
                    break;
                default: {
                    // A digit changed: numbers that still read but mean something else.
                    const size_t d = text.find_first_of("0123456789", at);
                    if (d != std::string::npos) text[d] = static_cast<char>('0' + rng() % 10);
                }
            }
        }
        std::istringstream in(text);
        std::string error;
        const auto r = Replay::Parse(in, error);
        if (!r) {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
            continue;
        }
        ++readable;
        if (r->endFrame > 1000) continue;  // a frame count grown by the edit: nothing new to learn
        const int code = Play(*r);
        EXPECT_TRUE(code == run::kReplaySame || code == run::kReplayDiffers) << code;
        ++played;
    }
    EXPECT_GT(readable, 10);
    EXPECT_GT(played, 10);
}

}  // namespace

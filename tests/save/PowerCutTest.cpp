#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/SqlitePrefStore.h"
#include "run/Headless.h"
#include "support/BotRun.h"
#include "support/FaultyVfs.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

// The files a power cut left, written afresh into `dir` under their own names.
void PutOnDisk(const std::map<std::string, std::optional<std::string>>& files, const std::string& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [path, bytes] : files) {
        if (bytes) std::ofstream(dir + "/" + fs::path(path).filename().string(), std::ios::binary) << *bytes;
    }
}

// The game's store, as the game uses it, with one thing added: after each moment the game asks to
// keep, the game waits until the disk has it. A player's next play comes seconds later, a sync
// takes milliseconds; the bot would start its next play at once.
class PacedStore : public platform::PrefStore {
public:
    PacedStore(platform::SqlitePrefStore& store, const testsupport::FaultyVfs& disk)
        : store_(store), disk_(disk) {}

    void SetInt(const std::string& key, int value) override { store_.SetInt(key, value); }
    int GetInt(const std::string& key, int defaultValue) const override {
        return store_.GetInt(key, defaultValue);
    }
    void SetString(const std::string& key, const std::string& value) override {
        store_.SetString(key, value);
    }
    std::string GetString(const std::string& key, const std::string& defaultValue) const override {
        return store_.GetString(key, defaultValue);
    }
    bool HasKey(const std::string& key) const override { return store_.HasKey(key); }
    void DeleteKey(const std::string& key) override { store_.DeleteKey(key); }
    void DeleteAll() override { store_.DeleteAll(); }
    std::vector<std::string> Keys() const override { return store_.Keys(); }
    bool Save() override { return store_.Save(); }
    bool Writable() const override { return store_.Writable(); }
    std::map<std::string, Value> Snapshot() const override { return store_.Snapshot(); }
    void RequestSync() override {
        store_.RequestSync();
        // Only a guard against a sync that never comes: the wait is over in a moment.
        if (!disk_.WaitUntilSynced("-wal", std::chrono::seconds(20))) ++neverSynced;
    }

    int neverSynced = 0;

private:
    platform::SqlitePrefStore& store_;
    const testsupport::FaultyVfs& disk_;
};

// A run of plays with the power cut at random moments, each with a random share of the writes not
// yet synced lost. The save a cut leaves must open as it is, and hold every play but the one in
// flight: the one under way, or the one just collected whose sync had not finished.
TEST(PowerCut, ACutAtAnyMomentLosesAtMostThePlayInFlight) {
    const fs::path root = fs::temp_directory_path() / ("starvane-powercut-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::string dir = (root / "save").string();
    { platform::SqlitePrefStore made(dir); }
    constexpr int kPlays = 20;

    testsupport::FaultyVfs disk(testsupport::FaultyVfs::Fault::LosesUnsyncedWrites);
    {
        platform::SqlitePrefStore store(dir);
        PacedStore paced(store, disk);
        std::ostringstream out;
        const run::HeadlessOptions options = testsupport::BotRun(paced, 9, kPlays, out);
        ASSERT_EQ(run::RunHeadless(options), 0) << out.str();
        EXPECT_EQ(paced.neverSynced, 0) << "a moment the game kept never reached the disk";
        ASSERT_EQ(store.GetInt("playCount", 0), kPlays);
        // The close folds the log in and syncs everything: the cuts are all before it.
        disk.StopRecording();
    }

    // The save a disk holds, as the next start opens it; its play count.
    const std::string cutDir = (root / "cut").string();
    auto playsOn = [&](const std::map<std::string, std::optional<std::string>>& files) {
        PutOnDisk(files, cutDir);
        testsupport::LogCapture log;
        const platform::SqlitePrefStore store(cutDir);
        EXPECT_TRUE(store.Writable() && store.MovedAsidePath().empty())
            << "the save a power cut left cannot be used";
        return store.GetInt("playCount", 0);
    };

    std::mt19937 rng(20270101);
    const size_t operations = disk.Operations();
    int worst = 0, cutsInPlays = 0;
    for (int cut = 0; cut < 150; ++cut) {
        const size_t n = std::uniform_int_distribution<size_t>(1, operations)(rng);
        const int written = playsOn(disk.DiskAfterCut(n, [](size_t) { return true; }));
        std::bernoulli_distribution reached(std::uniform_real_distribution<double>(0.0, 1.0)(rng));
        const int kept = playsOn(disk.DiskAfterCut(n, [&](size_t) { return reached(rng); }));
        EXPECT_LE(written - kept, 1) << "a cut after operation " << n << " of " << operations << " kept "
                                     << kept << " of " << written << " plays";
        worst = std::max(worst, written - kept);
        cutsInPlays += written > 0;
    }
    EXPECT_GE(cutsInPlays, 100) << "the cuts must fall among the plays";
    std::cout << "power cut: at most " << worst << " play lost in 150 cuts\n";
    fs::remove_all(root);
}

}  // namespace

namespace {

// Once a checkpoint has caught up, the log starts over: a new header, and new commits written over
// the old ones from the log's start. Should the disk drop the header and the first of those frames
// but keep a later one, the old header would still vouch for the old first commit, and the next
// start would lay that long-copied page over the file: the save back at its first commit. SQLite
// syncs the new header before any frame goes over the old ones, which rules this out; a file layer
// that spared it that sync (by saying its writes reach the disk in order) would fail here.
TEST(PowerCut, ACutJustAfterTheLogStartsOverKeepsTheCopiedCommits) {
    const fs::path root = fs::temp_directory_path() / ("starvane-restartcut-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::string dir = (root / "save").string();
    { platform::SqlitePrefStore made(dir); }

    testsupport::FaultyVfs disk(testsupport::FaultyVfs::Fault::LosesUnsyncedWrites);
    auto headers = [&] {
        std::vector<size_t> at;
        for (const auto& [op, offset] : disk.Writes("-wal"))
            if (offset == 0) at.push_back(op);
        return at;
    };
    int level = 0, beforeRestart = 0;
    size_t cutAfter = 0;
    {
        platform::SqlitePrefStore store(dir);
        // Bursts with pauses, as the game commits, until the log has started over once.
        while (headers().size() < 2 && level < 20000) {
            beforeRestart = level;
            for (int i = 0; i < 50; ++i) {
                store.SetInt("level", ++level);
                ASSERT_TRUE(store.Save());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_EQ(headers().size(), 2u) << "the log never started over in " << level << " commits";
        for (int i = 0; i < 5; ++i) {
            store.SetInt("level", ++level);
            ASSERT_TRUE(store.Save());
        }
        cutAfter = disk.Operations();
        disk.StopRecording();
    }

    // Lost: the restarted header and the first frame after it (a log's header is 32 bytes, a frame's
    // own 24, its page right behind); everything else reached the disk.
    const size_t header = headers()[1];
    std::set<size_t> lost{header};
    for (const auto& [op, offset] : disk.Writes("-wal"))
        if (op > header && offset <= 32 + 24) lost.insert(op);
    ASSERT_EQ(lost.size(), 3u);
    const std::string cutDir = (root / "cut").string();
    PutOnDisk(disk.DiskAfterCut(cutAfter, [&](size_t op) { return lost.count(op) == 0; }), cutDir);
    testsupport::LogCapture log;
    const platform::SqlitePrefStore cut(cutDir);
    EXPECT_TRUE(cut.Writable() && cut.MovedAsidePath().empty());
    EXPECT_GE(cut.GetInt("level", 0), beforeRestart) << "of " << level << " commits";
    fs::remove_all(root);
}

}  // namespace

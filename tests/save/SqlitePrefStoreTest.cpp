#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "platform/store/SqlitePrefStore.h"
#include "support/FaultyVfs.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

// A fresh directory per test under the system's temporary folder.
class SqlitePrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ =
            fs::temp_directory_path() / ("starvane-prefs-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string dir() const { return (dir_ / "data").string(); }

    fs::path dir_;
};

TEST_F(SqlitePrefStoreTest, CommittedValuesSurviveAReopenAndStagedOnesDoNot) {
    {
        platform::SqlitePrefStore store(dir());
        ASSERT_TRUE(store.IsOpen());
        store.SetInt("level", 7);
        store.SetString("coin", "1.5E+20");
        store.SetString("name", "it's \"quoted\"; DROP TABLE prefs; --");
        store.SetInt("gone", 1);
        ASSERT_TRUE(store.Save());
        store.DeleteKey("gone");
        store.SetInt("level", 8);  // never committed
        EXPECT_EQ(store.GetInt("level"), 8);
        EXPECT_FALSE(store.HasKey("gone"));
        ASSERT_TRUE(store.Save());
        store.SetInt("level", 9);
    }
    platform::SqlitePrefStore store(dir());
    EXPECT_EQ(store.GetInt("level"), 8);
    EXPECT_EQ(store.GetString("coin"), "1.5E+20");
    EXPECT_EQ(store.GetString("name"), "it's \"quoted\"; DROP TABLE prefs; --");
    EXPECT_FALSE(store.HasKey("gone"));
    // A key holds one kind: the other kind reads as the default.
    EXPECT_EQ(store.GetString("level", "none"), "none");
    EXPECT_EQ(store.GetInt("coin", -1), -1);
    EXPECT_EQ(fs::status(dir()).permissions() & fs::perms::all, fs::perms::owner_all);
}

// A key's staged entry outlives its commit (so the coin count reuses it at every coin): each later
// change of the same key, of either kind or a delete, must still reach the file, in order.
TEST_F(SqlitePrefStoreTest, AKeyChangedAgainAfterACommitIsCommittedAgain) {
    struct Step {
        const char* what;
        std::function<void(platform::SqlitePrefStore&)> change;
        std::function<void(const platform::SqlitePrefStore&)> check;
    };
    const Step steps[] = {
        {"first text", [](auto& s) { s.SetString("coin", "1"); },
         [](const auto& s) { EXPECT_EQ(s.GetString("coin"), "1"); }},
        {"longer text in place", [](auto& s) { s.SetString("coin", "1234567890123456789012"); },
         [](const auto& s) { EXPECT_EQ(s.GetString("coin"), "1234567890123456789012"); }},
        {"the other kind", [](auto& s) { s.SetInt("coin", 5); },
         [](const auto& s) { EXPECT_EQ(s.GetInt("coin", -1), 5); }},
        {"deleted", [](auto& s) { s.DeleteKey("coin"); },
         [](const auto& s) { EXPECT_FALSE(s.HasKey("coin")); }},
        {"set after its delete", [](auto& s) { s.SetString("coin", "333"); },
         [](const auto& s) { EXPECT_EQ(s.GetString("coin"), "333"); }},
    };
    {
        platform::SqlitePrefStore store(dir());
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.change(store);
            ASSERT_TRUE(store.Save());
            ASSERT_TRUE(store.Save()) << "nothing pending is no failure";
            const platform::SqlitePrefStore reader(dir());
            step.check(reader);
        }
        store.SetInt("coin", 9);  // staged after the last commit: lost with the store
    }
    const platform::SqlitePrefStore reopened(dir());
    EXPECT_EQ(reopened.GetString("coin"), "333");
}

TEST_F(SqlitePrefStoreTest, DeleteAllTakesEffectOnCommit) {
    {
        platform::SqlitePrefStore store(dir());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.Save();
        store.DeleteAll();
        store.SetInt("c", 3);
        EXPECT_FALSE(store.HasKey("a"));
    }
    {
        platform::SqlitePrefStore store(dir());
        EXPECT_EQ(store.GetInt("a"), 1) << "an uncommitted delete-all must not reach the file";
        store.DeleteAll();
        store.SetInt("c", 3);
        ASSERT_TRUE(store.Save());
    }
    platform::SqlitePrefStore store(dir());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("c"), 3);
}

TEST_F(SqlitePrefStoreTest, AFileThatIsNoStoreIsMovedAsideNotDeleted) {
    fs::create_directories(dir());
    const std::string file = dir() + "/prefs.sqlite";
    const std::string junk(4096, 'x');
    std::ofstream(file) << junk;

    testsupport::LogCapture log;
    platform::SqlitePrefStore store(dir());
    ASSERT_TRUE(store.IsOpen());
    EXPECT_TRUE(log.Contains(platform::Log::Level::Error, "moved it to"));
    ASSERT_FALSE(store.MovedAsidePath().empty());
    std::ifstream moved(store.MovedAsidePath());
    std::string kept((std::istreambuf_iterator<char>(moved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, junk);
    store.SetInt("level", 2);
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasKey("coin"));
}

TEST_F(SqlitePrefStoreTest, ADatabaseOfAnotherShapeIsMovedAsideToo) {
    fs::create_directories(dir());
    const std::string file = dir() + "/prefs.sqlite";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, data BLOB)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    testsupport::LogCapture log;
    platform::SqlitePrefStore store(dir());
    ASSERT_TRUE(store.IsOpen());
    EXPECT_FALSE(store.MovedAsidePath().empty());
    EXPECT_TRUE(fs::exists(store.MovedAsidePath()));
    store.SetInt("level", 3);
    EXPECT_TRUE(store.Save());
}

// Every file in the save directory with a digest of its bytes, to show nothing there was touched.
std::map<std::string, size_t> Snapshot(const std::string& dir) {
    std::map<std::string, size_t> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = std::hash<std::string>{}(
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
    return files;
}

void WriteSave(const std::string& dir) {
    platform::SqlitePrefStore store(dir);
    ASSERT_TRUE(store.IsOpen());
    store.SetInt("level", 42);
    store.SetString("coin", "123456");
    ASSERT_TRUE(store.Save());
}

// A disk that fails reads past the first page (EIO, which SQLite hands out as "malformed") once had
// the good save moved aside and replaced by a fresh one. Such a file must be left alone.
TEST_F(SqlitePrefStoreTest, AReadErrorLeavesTheSaveAloneAndSavesNothing) {
    WriteSave(dir());
    const auto before = Snapshot(dir());
    {
        testsupport::FaultyVfs failing(testsupport::FaultyVfs::Fault::ReadsFailPastFirstPage);
        testsupport::LogCapture log;
        platform::SqlitePrefStore store(dir());
        EXPECT_TRUE(store.MovedAsidePath().empty());
        EXPECT_FALSE(store.Writable());
        EXPECT_TRUE(log.Contains(platform::Log::Level::Error, "left as it is"));
        store.SetInt("level", 1);
        EXPECT_FALSE(store.Save());
    }
    EXPECT_EQ(Snapshot(dir()), before);
    platform::SqlitePrefStore again(dir());
    EXPECT_EQ(again.GetInt("level"), 42);
}

// The other side of the line above: a page that reads fine but holds junk is damage, and the file
// is still moved aside.
TEST_F(SqlitePrefStoreTest, ADamagedPageStillMovesTheSaveAside) {
    {
        platform::SqlitePrefStore store(dir());
        for (int k = 0; k < 400; ++k) store.SetString("key" + std::to_string(k), std::string(40, 'v'));
        ASSERT_TRUE(store.Save());
    }
    const std::string file = dir() + "/prefs.sqlite";
    ASSERT_GT(fs::file_size(file), 3 * 4096u);
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(2 * 4096);
        const std::string junk(4096, '\xA5');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    testsupport::LogCapture log;
    platform::SqlitePrefStore store(dir());
    EXPECT_FALSE(store.MovedAsidePath().empty());
    EXPECT_TRUE(log.Contains(platform::Log::Level::Error, "not a usable store"));
    EXPECT_TRUE(store.Writable());
}

// A save the player may read but not write (WAL cannot make its shared-memory file beside it) was
// shown as a fresh game. It is loaded as it stands, and nothing is written to it.
TEST_F(SqlitePrefStoreTest, AReadOnlySaveIsLoadedAndNeverWritten) {
    WriteSave(dir());
    const auto before = Snapshot(dir());
    {
        testsupport::FaultyVfs readOnly(testsupport::FaultyVfs::Fault::ReadOnly);
        testsupport::LogCapture log;
        platform::SqlitePrefStore store(dir());
        ASSERT_TRUE(store.IsOpen());
        EXPECT_TRUE(store.IsReadOnly());
        EXPECT_TRUE(store.MovedAsidePath().empty());
        EXPECT_EQ(store.GetInt("level"), 42);
        EXPECT_EQ(store.GetString("coin"), "123456");
        EXPECT_TRUE(log.Contains(platform::Log::Level::Warning, "is read-only"));
        EXPECT_EQ(log.Count(platform::Log::Level::Error), 0u);
        store.SetInt("level", 43);
        EXPECT_FALSE(store.Save());
    }
    EXPECT_EQ(Snapshot(dir()), before);
}

TEST_F(SqlitePrefStoreTest, NoUsableDirectoryMeansAStoreInMemoryThatSaysItCannotSave) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "plain-file") << "x";
    testsupport::LogCapture log;
    platform::SqlitePrefStore store((dir_ / "plain-file" / "data").string());
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(log.Contains(platform::Log::Level::Error, "nothing will be saved"));
    store.SetInt("level", 4);
    EXPECT_EQ(store.GetInt("level"), 4);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(fs::exists(dir_ / "plain-file"));
}

// The child carries on counting from the stored coins, commits each next value as fast as it can
// and tells the parent each value after its commit returned. The parent kills it at a random moment; the
// reopened store must hold the last reported value, or the one after it (committed, but killed before it
// could say so).
TEST_F(SqlitePrefStoreTest, AKilledProcessLeavesTheLastCommit) {
    std::mt19937 rng(20261223);
    int stored = 0;
    int runsThatCommitted = 0;
    for (int run = 0; run < 30; ++run) {
        int pipefd[2];
        ASSERT_EQ(::pipe(pipefd), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipefd[0]);
            platform::SqlitePrefStore store(dir());
            for (int value = std::stoi(store.GetString("coin", "0")) + 1;; ++value) {
                store.SetString("coin", std::to_string(value));
                store.SetInt("level", value);
                if (!store.Save()) ::_exit(3);
                if (::write(pipefd[1], &value, sizeof value) != sizeof value) ::_exit(4);
            }
        }
        ::close(pipefd[1]);
        int last = stored, value = 0;
        // Most runs wait for the first commit and then kill at a random point of the burst; every
        // fifth kills at once, so the open and the first transaction are hit as well; every third
        // lets the log fill several times, so checkpoints and logs starting over are hit too.
        const bool early = run % 5 == 4;
        const bool lasting = run % 3 == 1;
        if (!early && ::read(pipefd[0], &value, sizeof value) == sizeof value) last = value;
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, early     ? 3000
                                                                            : lasting ? 300000
                                                                                      : 20000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
        while (::read(pipefd[0], &value, sizeof value) == sizeof value) last = value;
        runsThatCommitted += last > stored;
        ::close(pipefd[0]);

        platform::SqlitePrefStore store(dir());
        ASSERT_TRUE(store.IsOpen());
        EXPECT_TRUE(store.MovedAsidePath().empty()) << "run " << run;
        stored = std::stoi(store.GetString("coin", "0"));
        EXPECT_TRUE(stored == last || stored == last + 1)
            << "run " << run << ": stored " << stored << ", last " << last;
        EXPECT_EQ(store.GetInt("level"), stored) << "one commit, one transaction";
    }
    EXPECT_GE(runsThatCommitted, 24) << "every run that waited for a commit must have seen one";
}

// Commits never copy the log back into the file themselves; the store's thread does, and the log
// still starts over, so it stays about as long as SQLite's own checkpoints would keep it.
TEST_F(SqlitePrefStoreTest, TheLogIsCheckpointedOffTheCommittingThread) {
    constexpr int kCommits = 3000;
    {
        platform::SqlitePrefStore store(dir());
        ASSERT_EQ(store.BackgroundCheckpoints(), 0);
        for (int i = 1; i <= kCommits; ++i) {
            store.SetInt("level", i);
            ASSERT_TRUE(store.Save());
            // Bursts with moments between them, as the game commits.
            if (i % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_GE(store.BackgroundCheckpoints(), 2);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(store.FilePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* pageSize = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &pageSize, nullptr);
        ASSERT_EQ(sqlite3_step(pageSize), SQLITE_ROW);
        const auto page = static_cast<uintmax_t>(sqlite3_column_int(pageSize, 0));
        sqlite3_finalize(pageSize);
        sqlite3_close(db);
        // Each commit adds a page to the log: one that never started over would hold them all.
        EXPECT_LT(fs::file_size(store.FilePath() + "-wal"), 2000 * (page + 24));
    }
    platform::SqlitePrefStore reopened(dir());
    EXPECT_EQ(reopened.GetInt("level"), kCommits);
    EXPECT_EQ(reopened.Keys(), std::vector<std::string>{"level"});
}

}  // namespace

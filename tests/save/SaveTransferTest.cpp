/*
 * Runs saves through export, import, daily backup and restore, and checks both what comes back and
 * what stays on disk when a file is refused. The first test works on in-memory stores; the others
 * write a small SQLite save in a temporary folder that belongs to one test, then call the transfer
 * steps on that folder. A store that changes the save lives in its own scope, so it is closed
 * before the next step opens the same file. The time is passed in as a fixed value, which is why
 * the tests can spell out the names of the copies.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/store/MemoryPrefStore.h"
#include "platform/store/SaveBackups.h"
#include "platform/store/SqlitePrefStore.h"
#include "run/Headless.h"
#include "save/FlagPrefs.h"
#include "save/SaveTransfer.h"
#include "support/BotRun.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

// A file that can't be opened reads as an empty string, not as an error. The before and after
// comparisons rely on this: a write-ahead log that is absent both times compares equal, and one
// that appears with content in between does not.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Binary mode keeps the bytes exactly as given, and the stream closes on return, so the text has
// reached the file before the code under test opens it.
void WriteAll(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

class SaveTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name together keep tests that run in parallel processes out
        // of each other's folders.
        root_ = fs::temp_directory_path() /
                ("starvane-transfer-" + std::to_string(::getpid()) + "-" + info->name());
        // A run that was killed can leave a folder behind under a reused process id, and old
        // backups in it would upset the counts and the checks for absent files.
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
    }
    // Stores declared in a test body are destroyed before this runs, so no connection is still
    // open on the files being removed.
    void TearDown() override { fs::remove_all(root_); }
    std::string data() const { return (root_ / "data").string(); }

    // A save on disk as the game leaves it, with a few values of each stored kind.
    void WriteSave() {
        // The store is local so that it closes when the helper returns. The values matter later:
        // level 7 and coin "1234.5" are how the tests recognise this save after an import or a
        // restore.
        platform::SqlitePrefStore store(data());
        store.SetInt("level", 7);
        store.SetString("coin", "1234.5");
        store.SetString("endTime", "2026/12/20 08:00:00");
        store.SetString("skinFlg", FlagPrefs::Encode({true, false, true}));
        store.SetInt("soundEnable", 0);
        ASSERT_TRUE(store.Save());
    }

    fs::path root_;
    // Midnight at the start of 23 December 2026, which appears in the names of copies as
    // "2026-12-23-000000", or as "2026-12-23" for a daily one.
    std::chrono::system_clock::time_point now_ = std::chrono::sys_days{std::chrono::year{2026} / 12 / 23};
};

// Everything a couple of real plays leave in the save comes back unchanged through the file, so no
// key the game writes is missing from what an import accepts.
TEST_F(SaveTransferTest, AnExportOfRealPlaysImportsBackToTheSameKeys) {
    testsupport::LogCapture log;
    platform::MemoryPrefStore played;
    std::ostringstream out;
    const run::HeadlessOptions options = testsupport::BotRun(played, 3, 2, out);
    ASSERT_EQ(run::RunHeadless(options), 0) << out.str();
    played.SetInt("masterVolume", 40);
    // A damaged value the game kept aside travels with the save.
    played.SetString("skinFlg.damaged-20261223T204500Z", "AQoAAAD");
    ASSERT_TRUE(played.Save());
    // Guards the comparison below: a run that saved next to nothing would round trip without
    // proving much.
    ASSERT_GE(played.Keys().size(), 5u);

    std::string error;
    const auto keys = SaveTransfer::FromJson(SaveTransfer::ToJson(played), error);
    ASSERT_TRUE(keys) << error;
    platform::MemoryPrefStore restored;
    // A key absent from the export. It has to be gone afterwards, so the final comparison also
    // proves that applying an import replaces the old keys and does not merge with them.
    restored.SetInt("stale", 1);
    ASSERT_TRUE(SaveTransfer::Apply(*keys, restored));
    // No Save is called on the restored store here, so Apply has to commit the keys itself for the
    // two to match.
    EXPECT_EQ(restored.Committed(), played.Committed());
}

TEST_F(SaveTransferTest, TheCommandLineStepsRoundTripThroughAFileAndKeepTheOldSave) {
    WriteSave();
    std::string message;
    const std::string file = (root_ / "save.json").string();
    ASSERT_TRUE(SaveTransfer::ExportFile(data(), file, message)) << message;
    // Masking with all leaves the permission bits to compare: the owner may read and write, and
    // group and others get nothing.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    {
        // Makes the save differ from the export in two ways, a changed value and a deleted key, so
        // the import has to overwrite one and bring back the other.
        platform::SqlitePrefStore store(data());
        store.SetInt("level", 99);
        store.DeleteKey("coin");
        ASSERT_TRUE(store.Save());
    }
    ASSERT_TRUE(SaveTransfer::ImportFile(data(), file, now_, message)) << message;
    EXPECT_NE(message.find("before-import-2026-12-23-000000.sqlite"), std::string::npos) << message;
    platform::SqlitePrefStore store(data());
    EXPECT_EQ(store.GetInt("level"), 7);
    EXPECT_EQ(store.GetString("coin"), "1234.5");
    // The fallback is 1, the opposite of the stored 0, so a key lost on the way would show up as 1
    // and fail.
    EXPECT_EQ(store.GetInt("soundEnable", 1), 0);
    // The save the import replaced is the one kept.
    platform::SqlitePrefStore kept((root_ / "data" / "backups").string(),
                                   "before-import-2026-12-23-000000.sqlite");
    // Level 99 with no coin is the state just before the import, which tells this copy apart from
    // the exported save with level 7.
    EXPECT_EQ(kept.GetInt("level"), 99);
    EXPECT_FALSE(kept.HasKey("coin"));
}

// Each bad file is refused with one line that names what is wrong, and the save on disk stays
// byte for byte as it was, with no backup made for a refused import.
TEST_F(SaveTransferTest, DamagedForeignAndHostileFilesAreRefusedWithTheSaveUntouched) {
    WriteSave();
    // SQLite can hold committed changes in the log beside the main file, so both are compared to
    // show that the save did not change.
    const auto bytesBefore = ReadAll(root_ / "data" / "prefs.sqlite");
    const auto walBefore = ReadAll(root_ / "data" / "prefs.sqlite-wal");
    // Puts the given members inside an otherwise valid file, so a refusal can only come from those
    // members. The two closing braces end "keys" and the outer object.
    auto wrap = [](const std::string& keys) {
        return R"({"game": "starvane", "saveFormat": 1, "keys": {)" + keys + "}}";
    };
    struct Case {
        std::string text;
        std::string expected;  // part of the message
    };
    // The rows go from bad values of known keys, through unknown or malformed key names, to a
    // wrong outer object and text that is no JSON object. Some sit just past a limit: 4294967296
    // is 2^32 and would become 0 if cut to 32 bits, and 1E+400 is beyond what a double holds. The
    // control character in a key must come back escaped in the message. The 900000 open brackets
    // must end in a plain refusal, not in a stack overflow from deep nesting.
    const Case cases[] = {
        {wrap(R"("level": "7")"), "key \"level\": must be a whole number"},
        {wrap(R"("level": 7.5)"), "key \"level\": must be a whole number"},
        {wrap(R"("level": 99999999999999999999)"), "key \"level\""},
        {wrap(R"("playCount": 4294967296)"), "key \"playCount\": is out of range"},
        {wrap(R"("keyCount": 4)"), "key \"keyCount\": is out of range (0..3)"},
        {wrap(R"("level": -1)"), "key \"level\": is out of range"},
        {wrap(R"("coin": 1234)"), "key \"coin\": must be a number written as text"},
        {wrap(R"("coin": "1E+400")"), "key \"coin\""},
        {wrap(R"("coin": "-5")"), "key \"coin\": is out of range"},
        {wrap(R"("highScore": "lots")"), "key \"highScore\": is not a number"},
        {wrap(R"("endTime": "yesterday")"), "key \"endTime\": must be a time"},
        {wrap(R"("skinFlg": "not base64!")"), "key \"skinFlg\": is not a flag array"},
        {wrap(R"("skinFlg": ")" + FlagPrefs::Encode(std::vector<bool>(5000, true)) + "\""),
         "key \"skinFlg\": holds 5000"},
        {wrap(R"("level": 3, "cheat": 1)"), "key \"cheat\": not a key the game saves"},
        {wrap(R"("skinFlg.damaged-20261223T204500Z": 5)"), "must be the kept text"},
        {wrap(R"("cheat.damaged-20261223T204500Z": "x")"), "not a key the game saves"},
        {wrap(R"("skinFlg.damaged-../x": "x")"), "not a key the game saves"},
        {wrap(R"("level\u0007": 3)"), "key \"level\\u0007\": not a key"},
        {R"({"game": "another", "saveFormat": 1, "keys": {}})", "not a Starvane save"},
        {R"({"saveFormat": 1, "keys": {}})", "not a Starvane save"},
        {R"({"game": "starvane", "saveFormat": 2, "keys": {}})", "\"saveFormat\" must be 1"},
        {R"({"game": "starvane", "saveFormat": 1, "keys": []})", "\"keys\" must be an object"},
        {R"({"game": "starvane", "saveFormat": 1, "keys": {}, "extra": 0})", "unknown field \"extra\""},
        {R"({"game": "starvane", "saveFormat": 1, "keys": {"level": )", "not a JSON object"},
        {"\x89PNG\r\n\x1a\n\0\0garbage", "not a JSON object"},
        {std::string(900000, '['), "not a JSON object"},
    };
    const std::string file = (root_ / "import.json").string();
    for (const auto& c : cases) {
        WriteAll(file, c.text);
        // Fresh for each case, so text left by the previous refusal can't satisfy the search.
        std::string message;
        EXPECT_FALSE(SaveTransfer::ImportFile(data(), file, now_, message)) << c.expected;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }

    // 100 MB: refused by its size before a byte of it is read.
    {
        std::ofstream big(file, std::ios::binary | std::ios::trunc);
        big << wrap(R"("level": 3)");
        // One block is 1048576 spaces, and a hundred of them make 104857600 bytes. JSON allows
        // spaces after the object, so the file is valid apart from its size. The 900000 bytes in
        // the table are refused for their content, so the size limit has to lie above that.
        const std::string filler(1 << 20, ' ');
        for (int i = 0; i < 100; ++i) big << filler;
    }
    std::string message;
    EXPECT_FALSE(SaveTransfer::ImportFile(data(), file, now_, message));
    EXPECT_NE(message.find("too large"), std::string::npos) << message;
    // A path that does not exist and a path that is a folder both have to end as ordinary
    // refusals.
    EXPECT_FALSE(SaveTransfer::ImportFile(data(), (root_ / "absent.json").string(), now_, message));
    EXPECT_FALSE(SaveTransfer::ImportFile(data(), root_.string(), now_, message));

    // Checked once after all the refusals, so a change made by any one of them would show here.
    EXPECT_EQ(ReadAll(root_ / "data" / "prefs.sqlite"), bytesBefore);
    EXPECT_EQ(ReadAll(root_ / "data" / "prefs.sqlite-wal"), walBefore);
    EXPECT_FALSE(fs::exists(root_ / "data" / "backups"));
}

TEST_F(SaveTransferTest, DailyBackupsComeOncePerDayAndTheLastSevenAreKept) {
    WriteSave();
    platform::SaveBackups backups(data());
    for (int day = 1; day <= 9; ++day) {
        // Nine in the morning, with the second attempt at 14:00 on the same day. The date decides
        // whether a copy is due, not the hours since the last one.
        const auto at = std::chrono::sys_days{std::chrono::year{2026} / 12 / day} + std::chrono::hours{9};
        EXPECT_TRUE(backups.MakeDaily(at)) << day;
        EXPECT_FALSE(backups.MakeDaily(at + std::chrono::hours{5})) << "a second copy on day " << day;
    }
    std::string error;
    ASSERT_TRUE(backups.MakeBefore("before-import", now_, error)) << error;
    const auto names = backups.List();
    // Nine daily copies were made and the first two dropped, which leaves the 3rd to the 9th. The
    // copy made before an import does not count towards the seven, so the total is eight.
    ASSERT_EQ(names.size(), 8u);
    // The list is in name order: "before-" sorts ahead of "daily-", and the dates in the names put
    // the daily copies oldest first.
    EXPECT_EQ(names.front(), "before-import-2026-12-23-000000.sqlite");
    EXPECT_EQ(names[1], "daily-2026-12-03.sqlite");
    EXPECT_EQ(names.back(), "daily-2026-12-09.sqlite");
    // Each copy stands alone: no log beside it.
    for (const auto& entry : fs::directory_iterator(backups.folder())) {
        // The extension runs from the last dot, so a leftover "daily-2026-12-09.sqlite-wal" would
        // give ".sqlite-wal" and fail.
        EXPECT_EQ(entry.path().extension(), ".sqlite") << entry.path();
    }
    // No save yet: nothing to keep.
    platform::SaveBackups none((root_ / "empty").string());
    EXPECT_FALSE(none.MakeDaily(now_));
    EXPECT_FALSE(fs::exists(none.folder()));
}

TEST_F(SaveTransferTest, ARestoreTakesOnlyAListedNameAndKeepsTheSaveItReplaces) {
    WriteSave();
    platform::SaveBackups backups(data());
    const auto daily = backups.MakeDaily(now_);
    ASSERT_TRUE(daily);
    {
        // Moves the save on to level 50 after the daily copy took level 7, so the two can be told
        // apart once the restore has run.
        platform::SqlitePrefStore store(data());
        store.SetInt("level", 50);
        ASSERT_TRUE(store.Save());
    }
    // Placed where the relative names below really lead: one step up from the data folder, or two
    // steps up from its backups folder. The refusal therefore can't be explained by a missing
    // file.
    WriteAll(root_ / "outside.sqlite", "not even a database");
    const auto before =
        ReadAll(root_ / "data" / "prefs.sqlite") + ReadAll(root_ / "data" / "prefs.sqlite-wal");
    // The entry with a trailing slash differs from the listed daily copy by that one character, so
    // a name has to match a listed one exactly.
    const std::vector<std::string> hostile = {"../outside.sqlite",
                                              "../../outside.sqlite",
                                              (root_ / "outside.sqlite").string(),
                                              "daily-2026-12-23.sqlite/",
                                              "",
                                              ".."};
    for (const std::string& name : hostile) {
        std::string error;
        EXPECT_FALSE(SaveTransfer::RestoreBackup(data(), name, now_, error)) << name;
        EXPECT_NE(error.find("no backup named"), std::string::npos) << error;
    }
    // A damaged copy in the folder is refused before anything is touched.
    WriteAll(fs::path(backups.folder()) / "daily-2026-01-01.sqlite",
             "garbage that is not SQLite at all......");
    std::string error;
    // This name is in the folder's list, so it passes the name check and has to be refused for its
    // content.
    EXPECT_FALSE(SaveTransfer::RestoreBackup(data(), "daily-2026-01-01.sqlite", now_, error));
    EXPECT_EQ(ReadAll(root_ / "data" / "prefs.sqlite") + ReadAll(root_ / "data" / "prefs.sqlite-wal"),
              before);

    // A minute past midnight gives the copy of the replaced save the stamp "000100" that is looked
    // up below.
    ASSERT_TRUE(SaveTransfer::RestoreBackup(data(), *daily, now_ + std::chrono::minutes{1}, error)) << error;
    EXPECT_EQ(platform::SqlitePrefStore(data()).GetInt("level"), 7);
    platform::SqlitePrefStore replaced(backups.folder(), "before-restore-2026-12-23-000100.sqlite");
    EXPECT_EQ(replaced.GetInt("level"), 50);
}

// A backup is put back only when it passes the check an imported file passes: an empty file, one
// holding a level of -5 or a key the game does not save is refused, with the save untouched and no
// copy of it made.
TEST_F(SaveTransferTest, ABackupIsCheckedAsAnImportIsBeforeItReplacesTheSave) {
    WriteSave();
    // Created by hand because no backup has been made yet, and the prepared files need a place to
    // go.
    const fs::path folder = root_ / "data" / "backups";
    fs::create_directories(folder);
    // A backup made the way the game makes them, of a save holding `key` = `value`.
    auto backupHolding = [&](const std::string& name, const std::string& key, int value) {
        // Each prepared save gets a folder of its own, so the save under test is not involved.
        // Writing through the store directly puts in values that an import would refuse, such as
        // level -5.
        const fs::path side = root_ / ("side-" + name);
        {
            platform::SqlitePrefStore store(side.string());
            store.SetInt(key, value);
            ASSERT_TRUE(store.Save());
        }
        const auto made = platform::SaveBackups(side.string()).MakeDaily(now_);
        ASSERT_TRUE(made);
        // MakeDaily names the copy after the fixed date, so it is copied under the name the test
        // wants. copy_file fails if the target exists, so each name can be used once.
        fs::copy_file(side / "backups" / *made, folder / name);
    };
    // SQLite opens an empty file as a valid database with no tables, so this one has to be refused
    // for having no keys, not for being unreadable.
    WriteAll(folder / "daily-2026-01-01.sqlite", "");
    backupHolding("daily-2026-01-02.sqlite", "level", -5);
    backupHolding("daily-2026-01-03.sqlite", "cheat", 1);
    backupHolding("daily-2026-01-04.sqlite", "luckyCurrentPercent", 250);
    const auto before =
        ReadAll(root_ / "data" / "prefs.sqlite") + ReadAll(root_ / "data" / "prefs.sqlite-wal");
    const std::pair<const char*, const char*> refused[] = {
        {"daily-2026-01-01.sqlite", "holds no saved keys"},
        {"daily-2026-01-02.sqlite", "key \"level\": is out of range"},
        {"daily-2026-01-03.sqlite", "key \"cheat\": not a key the game saves"},
        {"daily-2026-01-04.sqlite", "key \"luckyCurrentPercent\": is out of range (0..100)"},
    };
    for (const auto& [name, expected] : refused) {
        std::string message;
        EXPECT_FALSE(SaveTransfer::RestoreBackup(data(), name, now_, message)) << name;
        EXPECT_NE(message.find(expected), std::string::npos) << message;
    }
    EXPECT_EQ(ReadAll(root_ / "data" / "prefs.sqlite") + ReadAll(root_ / "data" / "prefs.sqlite-wal"),
              before);
    // A copy of the current save made before the check would leave a "before-restore" entry here
    // even though the restore was refused.
    for (const auto& name : platform::SaveBackups(data()).List()) {
        EXPECT_EQ(name.find("before-restore"), std::string::npos) << name;
    }
    // The good one still goes back.
    backupHolding("daily-2026-01-05.sqlite", "level", 12);
    std::string message;
    ASSERT_TRUE(SaveTransfer::RestoreBackup(data(), "daily-2026-01-05.sqlite", now_, message)) << message;
    EXPECT_EQ(platform::SqlitePrefStore(data()).GetInt("level"), 12);
}

// A save too damaged to be copied no longer blocks its own replacement: it is moved aside as the
// game moves a damaged save at start, byte for byte, and the import or the restore goes ahead.
TEST_F(SaveTransferTest, ADamagedSaveIsMovedAsideAndThenReplaced) {
    WriteSave();
    platform::SaveBackups backups(data());
    const auto daily = backups.MakeDaily(now_);
    ASSERT_TRUE(daily);
    std::string message;
    const std::string file = (root_ / "save.json").string();
    ASSERT_TRUE(SaveTransfer::ExportFile(data(), file, message)) << message;
    const fs::path save = root_ / "data" / "prefs.sqlite";
    auto damage = [&] {
        // The log and its index go first, since SQLite could otherwise bring pages back from the
        // log. What remains is 4096 bytes with no SQLite header.
        fs::remove(root_ / "data" / "prefs.sqlite-wal");
        fs::remove(root_ / "data" / "prefs.sqlite-shm");
        WriteAll(save, std::string(4096, 'x'));
    };
    auto movedAside = [&] {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(root_ / "data")) {
            // With start position 0, rfind can match only at the beginning of the name, so this
            // tests for a prefix. The rest of the name is left open, and the live "prefs.sqlite"
            // does not match.
            if (e.path().filename().string().rfind("prefs.sqlite.broken-", 0) == 0) found.push_back(e.path());
        }
        return found;
    };

    damage();
    ASSERT_TRUE(SaveTransfer::ImportFile(data(), file, now_, message)) << message;
    auto kept = movedAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadAll(kept[0]), std::string(4096, 'x'));
    // The message has to name the moved file even though the import succeeded, so the player can
    // find it.
    EXPECT_NE(message.find(kept[0].filename().string()), std::string::npos) << message;
    EXPECT_EQ(platform::SqlitePrefStore(data()).GetInt("level"), 7);

    // Clears the first moved file so that the second round can again expect exactly one.
    fs::remove(kept[0]);
    damage();
    ASSERT_TRUE(SaveTransfer::RestoreBackup(data(), *daily, now_, message)) << message;
    kept = movedAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadAll(kept[0]), std::string(4096, 'x'));
    // The daily copy was made before the damage, so the coin from the original save must be back.
    EXPECT_EQ(platform::SqlitePrefStore(data()).GetString("coin"), "1234.5");
}

}  // namespace

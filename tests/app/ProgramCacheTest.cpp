#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/ProgramCache.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class ProgramCacheFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = (fs::temp_directory_path() / ("starvane-programs-" + std::to_string(::getpid()))).string();
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string dir_;
};

// The driver gets nothing but a whole file of the program asked for: a binary cut short by a
// crash, a flipped byte, another version of the format or another program's file under the name all
// read as absent, and the program is compiled again.
TEST(ProgramCacheFile, OnlyAWholeFileDecodes) {
    const std::string payload = "driver's program binary \x01\x02\x00\xff";
    const uint64_t key = 0x0123456789abcdefull;
    const std::string file = app::ProgramCache::Encode(key, 0x8740u, payload);
    uint32_t format = 0;
    std::string back;
    ASSERT_TRUE(app::ProgramCache::Decode(file, key, format, back));
    EXPECT_EQ(format, 0x8740u);
    EXPECT_EQ(back, payload);

    auto flipped = [&](size_t at) {
        std::string f = file;
        f[at] = static_cast<char>(f[at] ^ 0x10);
        return f;
    };
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"empty", ""},
        {"header only", file.substr(0, 32)},
        {"cut short", file.substr(0, file.size() - 1)},
        {"one byte too many", file + "x"},
        {"payload byte changed", flipped(file.size() - 3)},
        {"magic changed", flipped(0)},
        {"version changed", flipped(4)},
        {"length changed", flipped(12)},
        {"key changed", flipped(16)},
        {"checksum changed", flipped(24)},
        {"no payload", app::ProgramCache::Encode(key, 1, "")},
        {"another program's whole file", app::ProgramCache::Encode(key + 1, 0x8740u, payload)},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        EXPECT_FALSE(app::ProgramCache::Decode(d.bytes, key, format, back));
    }
}

TEST_F(ProgramCacheFolder, AProgramComesBackOnlyForTheSameSourcesAndDriver) {
    const app::ProgramCache cache(dir_, "Mesa|llvmpipe|4.5");
    ASSERT_TRUE(cache.Write("vertex A", "fragment A", 7u, "binary A"));
    uint32_t format = 0;
    std::string payload;
    ASSERT_TRUE(cache.Read("vertex A", "fragment A", format, payload));
    EXPECT_EQ(format, 7u);
    EXPECT_EQ(payload, "binary A");
    // No scratch file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    EXPECT_FALSE(cache.Read("vertex A", "fragment B", format, payload));
    // The split between the two sources counts: "ab" + "c" is not "a" + "bc".
    EXPECT_NE(cache.PathFor("vertex Af", "ragment A"), cache.PathFor("vertex A", "fragment A"));
    const app::ProgramCache otherDriver(dir_, "Mesa|llvmpipe|4.6");
    EXPECT_FALSE(otherDriver.Read("vertex A", "fragment A", format, payload));
    // Another program's file copied over this one's name is refused.
    ASSERT_TRUE(cache.Write("vertex B", "fragment B", 7u, "binary B"));
    fs::copy_file(cache.PathFor("vertex B", "fragment B"), cache.PathFor("vertex A", "fragment A"),
                  fs::copy_options::overwrite_existing);
    EXPECT_FALSE(cache.Read("vertex A", "fragment A", format, payload));
    ASSERT_TRUE(cache.Write("vertex A", "fragment A", 7u, "binary A"));

    // A damaged file is refused, and forgetting it removes it.
    const std::string path = cache.PathFor("vertex A", "fragment A");
    std::string bytes = ReadAll(path);
    WriteAll(path, bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(cache.Read("vertex A", "fragment A", format, payload));
    cache.Forget("vertex A", "fragment A");
    EXPECT_FALSE(fs::exists(path));

    // A folder that cannot be made keeps no programs: the write fails, and nothing throws.
    WriteAll(dir_ + "/file", "x");
    const app::ProgramCache blocked(dir_ + "/file/programs", "Mesa");
    EXPECT_FALSE(blocked.Write("v", "f", 1u, "binary"));
    EXPECT_FALSE(blocked.Read("v", "f", format, payload));
}

// Whatever stands under an entry's name, the start goes on: it reads as absent at once (a FIFO
// with no writer must not wait, /dev/zero must not be read to the end, a folder must not throw),
// and the program's next write takes the name back where a file can.
TEST_F(ProgramCacheFolder, AnythingButARegularFileUnderTheNameIsSkippedAndReplaced) {
    const app::ProgramCache cache(dir_, "Mesa");
    ASSERT_TRUE(cache.Write("v", "f", 7u, "binary"));
    const std::string path = cache.PathFor("v", "f");
    const struct {
        const char* what;
        std::function<void()> make;
        bool replaced;
    } entries[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, true},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", path); }, true},
        {"an empty folder", [&] { fs::create_directory(path); }, true},
        {"a folder with a file in it",
         [&] {
             fs::create_directory(path);
             WriteAll(path + "/someone's", "x");
         },
         false},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.what);
        fs::remove_all(path);
        e.make();
        uint32_t format = 0;
        std::string payload;
        EXPECT_FALSE(cache.Read("v", "f", format, payload));
        EXPECT_EQ(cache.Write("v", "f", 7u, "binary"), e.replaced);
        EXPECT_EQ(fs::is_regular_file(fs::symlink_status(path)), e.replaced);
        EXPECT_EQ(cache.Read("v", "f", format, payload), e.replaced);
        if (e.replaced) {
            EXPECT_EQ(payload, "binary");
        }
    }
    fs::remove_all(path);
}

TEST(ProgramCacheFile, TheFolderFollowsTheUsersCacheSetting) {
    const char* keep[] = {"STARVANE_PROGRAM_CACHE", "XDG_CACHE_HOME", "HOME"};
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(keep[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
    }
    const struct {
        const char* own;
        const char* xdg;
        const char* home;
        std::string expected;
    } cases[] = {
        {nullptr, "/x/cache", "/home/p", "/x/cache/starvane/programs"},
        {nullptr, nullptr, "/home/p", "/home/p/.cache/starvane/programs"},
        // A relative cache home is ignored, as the base directory rules ask.
        {nullptr, "relative", "/home/p", "/home/p/.cache/starvane/programs"},
        {nullptr, nullptr, nullptr, ""},
        {"/tmp/own", "/x/cache", "/home/p", "/tmp/own"},
        {"off", "/x/cache", "/home/p", ""},
    };
    for (const auto& c : cases) {
        const char* values[] = {c.own, c.xdg, c.home};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                ::setenv(keep[i], values[i], 1);
            else
                ::unsetenv(keep[i]);
        }
        EXPECT_EQ(app::ProgramCache::DefaultDir(), c.expected);
    }
    for (int i = 0; i < 3; ++i) {
        if (had[i])
            ::setenv(keep[i], saved[i].c_str(), 1);
        else
            ::unsetenv(keep[i]);
    }
}

}  // namespace

/*
 * Picks two folders: one for saves, one for game data. For both, an explicit override wins over
 * the environment, which wins over a built-in choice. The save path is made absolute and
 * normalised, then created level by level and checked, and an empty string tells the caller it
 * failed. The data folder is only looked up, never created.
 */
#include "app/DataDir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/store/FileAccess.h"

namespace app {

namespace {

std::string DefaultDir() {
    // The base-directory convention says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/starvane";
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
        return std::string(home) + "/.local/share/starvane";
    }
    return {};
}

// Only a missing or non-directory result fails; when the rights cannot be tightened, it logs a
// warning and still succeeds.
bool MakeOwnerOnly(const std::filesystem::path& dir) {
    std::filesystem::path built;
    for (const auto& part : dir) {
        built /= part;
        // EEXIST is normal here, since an absolute path starts at the root and its upper levels
        // usually exist. It is also what a plain file gives, hence the stat below.
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) {
            platform::Log::Error("Cannot create the save directory " + built.string() + ": " +
                                 std::strerror(errno));
            return false;
        }
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        platform::Log::Error("The save directory is not a directory: " + dir.string());
        return false;
    }
    // Tightened by taking the others' rights away, never by giving any: a folder its player made
    // read-only is kept so, and the game then runs on it without writing (as on a read-only save).
    if ((st.st_mode & 0077) != 0 && platform::MayWrite(dir.string()) &&
        ::chmod(dir.c_str(), st.st_mode & 0700) != 0) {
        platform::Log::Warning("Cannot make the save directory owner-only: " + dir.string());
    }
    return true;
}

bool LooksLikeAssets(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "Sheets" / "skinList.json", ec);
}

}  // namespace

std::string FindAssetRoot(const std::string& override) {
    if (!override.empty()) return override;
    if (const char* env = std::getenv("STARVANE_ASSET_DIR"); env && env[0] != '\0') return env;
    std::error_code ec;
    // The link names the running binary itself, so the result does not depend on the working
    // directory.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto dir = exe.parent_path();
        for (const auto& candidate : {dir / "assets", dir / ".." / "share" / "starvane" / "assets"}) {
            // Normalising folds the "..": a program in /opt/bin gets /opt/share/starvane/assets.
            if (LooksLikeAssets(candidate)) return candidate.lexically_normal().string();
        }
    }
    return STARVANE_SOURCE_ASSET_DIR;
}

std::string PrepareDataDir(const std::string& override) {
    const std::string dir = override.empty() ? DefaultDir() : override;
    if (dir.empty()) {
        platform::Log::Error("No save directory: neither XDG_DATA_HOME nor HOME is set");
        return {};
    }
    std::error_code ec;
    // A relative override is tied to the working directory of this moment, so a later change of
    // directory cannot move the saves.
    const auto absolute = std::filesystem::absolute(dir, ec);
    if (ec || !MakeOwnerOnly(absolute.lexically_normal())) return {};
    return absolute.lexically_normal().string();
}

}  // namespace app

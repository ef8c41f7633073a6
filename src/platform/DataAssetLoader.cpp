/*
 * Turns a JSON file under the root folder into a typed object and keeps the result, so a file is
 * read once per path and type until Clear. The caller's parse function builds the object; errors
 * it reports through the two caught exception types are logged and give an empty pointer.
 */
#include "platform/DataAssetLoader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Log.h"

namespace platform {

DataAssetLoader::DataAssetLoader(std::string root) : root_(std::move(root)) {}

std::string DataAssetLoader::FilePath(const std::string& path) const {
    return root_ + "/" + path + ".json";
}

// Forgets failures too, so the next load tries the file again. Objects that callers still hold
// stay alive through their shared pointers.
void DataAssetLoader::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    cache_.clear();
}

std::shared_ptr<const void> DataAssetLoader::LoadErased(const std::string& path, std::type_index type,
                                                        const ErasedParse& parse) {
    // Held through reading and parsing, so a second caller waits and then finds the entry. The
    // mutex is not recursive: parse must not load another asset through this loader.
    std::lock_guard<std::mutex> lock(mutex_);
    const auto key = std::make_pair(path, type);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;

    std::shared_ptr<const void> result;
    const std::string file = FilePath(path);
    const std::string where = "Data asset \"" + path + "\" (" + file + ")";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error(where + ": file not found or not readable");
    } else {
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json doc;
        bool parsed = false;
        try {
            doc = nlohmann::json::parse(text.str());
            parsed = true;
        } catch (const nlohmann::json::exception& e) {
            Log::Error(where + ": malformed JSON: " + e.what());
        }
        if (parsed) {
            try {
                result = parse(doc);
            } catch (const DataAssetError& e) {
                Log::Error(where + ": field " + (e.pointer().empty() ? "/" : e.pointer()) + ": " + e.what());
            } catch (const nlohmann::json::exception& e) {
                Log::Error(where + ": " + e.what());
            }
        }
    }
    // Failures are cached as well: every caller gets the same empty result and the log one line.
    cache_.emplace(key, result);
    return result;
}

}  // namespace platform

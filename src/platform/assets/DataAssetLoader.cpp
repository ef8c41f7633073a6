/*
 * Turns a path and a record type into a shared, read-only parsed object, or into an empty pointer
 * plus a logged fault. A request passes through the cache, FilePath, the JSON parse and then the
 * caller's parse function, and its outcome is cached whether it succeeded or not. One mutex is
 * held for that whole walk, so a parse function must not call back into the same loader.
 */
#include "platform/assets/DataAssetLoader.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

namespace platform {

DataAssetLoader::DataAssetLoader(std::string root) : root_(std::move(root)) {}

std::string DataAssetLoader::FilePath(const std::string& path) const {
    // Only the last path component is looked up here, so "Sheets/skinList" and "Other/skinList"
    // share one replacement, skinList.json. The error_code overload does not throw; a failed probe
    // falls through to the root folder.
    if (!replacements_.empty()) {
        const auto slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        std::string replaced = replacements_ + "/" + name + ".json";
        std::error_code ec;
        if (std::filesystem::is_regular_file(replaced, ec)) return replaced;
    }
    return root_ + "/" + path + ".json";
}

void DataAssetLoader::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Pointers already handed out stay valid, and the fault list is kept, so a file that is still
    // broken is logged and listed again on its next load.
    cache_.clear();
}

std::shared_ptr<const void> DataAssetLoader::LoadErased(const std::string& path, std::type_index type,
                                                        const ErasedParse& parse) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The type is part of the key because Load casts the untyped pointer back to T without a
    // check.
    const auto key = std::make_pair(path, type);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;

    std::shared_ptr<const void> result;
    const std::string file = FilePath(path);
    Fault fault{path, file, "/", "", ""};
    bool fieldFault = false;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        fault.rule = "file not found or not readable";
    } else {
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json doc;
        bool parsed = false;
        try {
            doc = nlohmann::json::parse(text.str());
            parsed = true;
        } catch (const nlohmann::json::exception& e) {
            fault.rule = std::string("malformed JSON: ") + e.what();
        }
        if (parsed) {
            try {
                result = parse(doc);
            } catch (const DataAssetError& e) {
                fault.pointer = e.pointer().empty() ? "/" : e.pointer();
                fault.rule = e.what();
                fieldFault = true;
            } catch (const nlohmann::json::exception& e) {
                fault.rule = e.what();
            }
        }
    }
    if (!result) {
        fault.line = "Data asset \"" + path + "\" (" + file +
                     "): " + (fieldFault ? "field " + fault.pointer + ": " : std::string()) + fault.rule;
        Log::Error(fault.line);
        faults_.push_back(std::move(fault));
    }
    // Failures are cached as well: every caller gets the same empty result and the log one line.
    cache_.emplace(key, result);
    return result;
}

std::vector<DataAssetLoader::Fault> DataAssetLoader::faults() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return faults_;
}

}  // namespace platform

/*
 * Turns addresses of the form prefix/name into JSON files under content/ and loads them, at once
 * or through a queue. LoadAsync only queues; Pump later reads each file synchronously through
 * LoadNow and runs the callback. Both routes share one cache, which SetOverride can fill without a
 * file.
 */
#include "platform/assets/AddressLoader.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Allows no slash, so an address with a second one, such as icon/a/b, is malformed.
bool PlainName(const std::string& name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ' ';
    });
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

// The queue owns the flag and the request only observes it, so cancelling after delivery does
// nothing.
void AddressLoader::Request::Cancel() {
    if (auto live = live_.lock()) *live = false;
}

bool AddressLoader::Request::Pending() const {
    auto live = live_.lock();
    return live && *live;
}

AddressLoader::AddressLoader(std::string assetRoot) : root_(std::move(assetRoot)) {}

// With root "data", "Icon/Sword" gives data/content/icons/Sword.json and kind "icon". Only the
// prefix is lowercased, and an unknown one serves as both folder and kind. A malformed address
// returns an empty path and leaves kind untouched.
std::string AddressLoader::PathFor(const std::string& address, std::string* kind) const {
    const auto slash = address.find('/');
    if (slash == std::string::npos || slash == 0) return {};
    const std::string prefix = address.substr(0, slash);
    const std::string name = address.substr(slash + 1);
    if (!PlainName(prefix) || !PlainName(name)) return {};
    static const std::map<std::string, std::pair<std::string, std::string>> known = {
        {"model", {"models", "model"}},
        {"fx", {"fx", "fx"}},
        {"icon", {"icons", "icon"}},
        {"animator", {"animators", "animator"}},
    };
    const std::string p = Lower(prefix);
    auto it = known.find(p);
    const std::string folder = it != known.end() ? it->second.first : p;
    if (kind) *kind = it != known.end() ? it->second.second : p;
    // An empty root means the working directory, like the data-asset paths.
    const std::string base =
        root_.empty() ? std::string("content/") : root_ + (root_.back() == '/' ? "" : "/") + "content/";
    return base + folder + "/" + name + ".json";
}

LoadedAsset AddressLoader::LoadNow(const std::string& address) {
    if (auto it = cache_.find(address); it != cache_.end()) return it->second;
    LoadedAsset result;
    result.address = address;
    const std::string path = PathFor(address, &result.kind);
    if (path.empty()) {
        result.error = "malformed address";
        return result;
    }
    std::ifstream in(path);
    if (!in) {
        result.error = "no content at " + path;
        return result;
    }
    // With exceptions off, bad JSON comes back as a discarded value.
    result.descriptor = nlohmann::json::parse(in, nullptr, false);
    if (result.descriptor.is_discarded()) {
        result.descriptor = nullptr;
        result.error = "unreadable JSON in " + path;
        return result;
    }
    result.ok = true;
    // Only successes are cached, so a failed address is tried again on the next load.
    cache_[address] = result;
    return result;
}

void AddressLoader::SetOverride(const std::string& address, nlohmann::json descriptor) {
    LoadedAsset asset;
    asset.ok = true;
    asset.address = address;
    // Called only for the kind; a malformed address can still be overridden, with its kind left
    // empty.
    PathFor(address, &asset.kind);
    asset.descriptor = std::move(descriptor);
    cache_[address] = std::move(asset);
}

AddressLoader::Request AddressLoader::LoadAsync(const std::string& address, Callback done, bool logFailure) {
    auto live = std::make_shared<bool>(true);
    queue_.push_back({address, std::move(done), live, logFailure});
    return Request(live);
}

void AddressLoader::Pump() {
    std::vector<Pending> due;
    // Requests queued by callbacks go into the emptied queue and wait for the next Pump.
    due.swap(queue_);
    for (auto& request : due) {
        // Checked per request, so a callback can still cancel a later one in this batch.
        if (!*request.live) continue;
        *request.live = false;
        const LoadedAsset asset = LoadNow(request.address);
        if (!asset.ok && request.logFailure)
            Log::Error("Asset load failed: \"" + request.address + "\" (" + asset.error + ")");
        if (request.done) request.done(asset);
    }
}

}  // namespace platform

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform {

// What an address resolves to: a procedural content descriptor (the JSON of the file) and its kind,
// taken from the address prefix. The content code turns descriptors into objects, pictures or
// controllers; the loader does not know their insides.
struct LoadedAsset {
    bool ok = false;
    std::string address;
    std::string kind;  // "model", "fx", "icon", "animator", or the lower-cased prefix
    nlohmann::json descriptor;
    std::string error;  // why it failed, when !ok
};

// Asynchronous loader by address (services().addressLoader). An address is "<Prefix>/<Name>":
//   Model/Skin_03     -> <root>/content/models/Skin_03.json     kind "model"
//   Fx/Action_02      -> <root>/content/fx/Action_02.json       kind "fx"
//   Icon/Skin_01      -> <root>/content/icons/Skin_01.json      kind "icon"
//   Animator/Player_01-> <root>/content/animators/Player_01.json kind "animator"
//   Other/Name        -> <root>/content/other/Name.json         kind "other"
// Names are plain file names (letters, digits, '_', '-', '.', no ".."), so an address taken from a
// data sheet cannot reach outside the content folder. A request completes on a later frame, when
// the frame loop pumps the loader; an unknown or malformed address completes with ok = false and
// one error line. Descriptors are read once and kept.
class AddressLoader {
public:
    using Callback = std::function<void(const LoadedAsset&)>;

    explicit AddressLoader(std::string assetRoot = STARVANE_SOURCE_ASSET_DIR);

    // Cancel() drops the request's callback (an owner destroyed before the load completes).
    class Request {
    public:
        Request() = default;
        void Cancel();
        bool Pending() const;

    private:
        friend class AddressLoader;
        explicit Request(std::weak_ptr<bool> live) : live_(std::move(live)) {}
        std::weak_ptr<bool> live_;
    };

    // logFailure = false: the caller reports a failed load itself (in words that name its data).
    Request LoadAsync(const std::string& address, Callback done, bool logFailure = true);
    // Completes every request made before this call (requests made by the callbacks wait for the
    // next frame).
    void Pump();
    size_t PendingCount() const { return queue_.size(); }

    // Resolves at once, without logging; for content tools and tests.
    LoadedAsset LoadNow(const std::string& address);
    // Puts a descriptor under an address in memory; it wins over the file.
    void SetOverride(const std::string& address, nlohmann::json descriptor);

    const std::string& assetRoot() const { return root_; }
    // The file an address maps to, or "" when the address is malformed.
    std::string PathFor(const std::string& address, std::string* kind = nullptr) const;

private:
    struct Pending {
        std::string address;
        Callback done;
        std::shared_ptr<bool> live;
        bool logFailure = true;
    };

    std::string root_;
    std::vector<Pending> queue_;
    std::map<std::string, LoadedAsset> cache_;
};

}  // namespace platform

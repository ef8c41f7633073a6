/*
 * Turns a JSON document into a list of strings and refuses it when the list is missing, empty or
 * holds anything but strings.
 */
#include "data/PlayerAnimator.h"

#include "data/JsonFields.h"

std::shared_ptr<const PlayerAnimator> PlayerAnimator::Load(platform::DataAssetLoader& loader,
                                                           const std::string& path) {
    return loader.Load<PlayerAnimator>(path, [](const nlohmann::json& doc) {
        PlayerAnimator asset;
        const JsonFields root(doc, "");
        asset.CharacterAnimator =
            root.List<std::string>("CharacterAnimator", [](const JsonFields& f) { return f.AsString(); });
        // List accepts an empty array, so this check is what guarantees an entry 0.
        if (asset.CharacterAnimator.empty())
            root.Field("CharacterAnimator").Fail("expected at least one controller");
        return asset;
    });
}

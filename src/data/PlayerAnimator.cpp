#include "data/PlayerAnimator.h"

#include "data/JsonFields.h"

std::shared_ptr<const PlayerAnimator> PlayerAnimator::Load(platform::DataAssetLoader& loader,
                                                           const std::string& path) {
    return loader.Load<PlayerAnimator>(path, [](const nlohmann::json& doc) {
        PlayerAnimator asset;
        asset.CharacterAnimator = JsonFields(doc, "").List<std::string>(
            "CharacterAnimator", [](const JsonFields& f) { return f.AsString(); });
        return asset;
    });
}

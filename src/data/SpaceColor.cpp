#include "data/SpaceColor.h"

#include "data/JsonFields.h"

std::shared_ptr<const SpaceColor> SpaceColor::Load(platform::DataAssetLoader& loader,
                                                   const std::string& path) {
    return loader.Load<SpaceColor>(path, [](const nlohmann::json& doc) {
        const JsonFields f(doc, "");
        auto colors = [&f](const char* name) {
            return f.List<platform::Rgba>(name, [](const JsonFields& c) { return c.AsColor(); });
        };
        SpaceColor asset;
        asset.SpaceColors = colors("SpaceColors");
        asset.MeteoriteColors = colors("MeteoriteColors");
        asset.CaveColors = colors("CaveColors");
        asset.CaveAdditionalColors = colors("CaveAdditionalColors");
        return asset;
    });
}

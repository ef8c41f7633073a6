/*
 * Reads four colour arrays from one document through a shared helper that applies the same minimum
 * length to each, so a valid theme number can index them all.
 */
#include "data/SpaceColor.h"

#include "data/JsonFields.h"

std::shared_ptr<const SpaceColor> SpaceColor::Load(platform::DataAssetLoader& loader,
                                                   const std::string& path) {
    return loader.Load<SpaceColor>(path, [](const nlohmann::json& doc) {
        const JsonFields f(doc, "");
        // Indexed by background theme number, 0 to 9.
        auto colors = [&f](const char* name) {
            auto list = f.List<platform::Rgba>(name, [](const JsonFields& c) { return c.AsColor(); });
            // List has already found the field, so looking it up again only places the error at
            // the array. Longer arrays are kept whole.
            if (list.size() < 10) f.Field(name).Fail("expected at least 10 colours");
            return list;
        };
        SpaceColor asset;
        asset.SpaceColors = colors("SpaceColors");
        asset.MeteoriteColors = colors("MeteoriteColors");
        asset.CaveColors = colors("CaveColors");
        asset.CaveAdditionalColors = colors("CaveAdditionalColors");
        return asset;
    });
}

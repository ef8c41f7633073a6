/*
 * Reads the beam's colour sets from JSON, each with three plain colours and four gradients, and
 * refuses a list too short for the beam colour numbers in use.
 */
#include "data/BeamColor.h"

#include "data/JsonFields.h"

std::shared_ptr<const BeamColor> BeamColor::Load(platform::DataAssetLoader& loader, const std::string& path) {
    return loader.Load<BeamColor>(path, [](const nlohmann::json& doc) {
        BeamColor asset;
        const JsonFields root(doc, "");
        asset.BeamColorList = root.List<BeamColorSet>("BeamColorList", [](const JsonFields& f) {
            BeamColorSet s;
            s.LightColor = f.Color("LightColor");
            s.BaseColor = f.Color("BaseColor");
            s.DarkColor = f.Color("DarkColor");
            s.MainGradient = f.Gradient("MainGradient");
            s.SubGradient = f.Gradient("SubGradient");
            s.AccentGradient = f.Gradient("AccentGradient");
            s.TrailGradient = f.Gradient("TrailGradient");
            return s;
        });
        // The beam colour number runs 0 to 4.
        if (asset.BeamColorList.size() < 5)
            root.Field("BeamColorList").Fail("expected at least 5 colour sets");
        return asset;
    });
}

/*
 * Loads the developer tools' one tuned value and assembles the tools under a single "DevTools"
 * root: a hidden debug panel, a capture component with skin previews, and an effects tester.
 * BuildDevTools drives the work and hands each component the pointers it needs. The gauges, action
 * button and player are looked up rather than made here, so they must already be in the scene when
 * it runs. What is not found leaves its tool unconnected, and the build carries on.
 */
#include <nlohmann/json.hpp>

#include "data/JsonFields.h"
#include "data/skinList.h"
#include "devtools/DebugManager.h"
#include "devtools/FxTest.h"
#include "devtools/screenshot.h"
#include "platform/assets/AddressLoader.h"
#include "platform/assets/DataAssetLoader.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiGroupAlpha.h"
#include "platform/ui/UiText.h"
#include "presentation/ContentBuilder.h"
#include "presentation/PlayerAnimationManager.h"
#include "save/SavePrefs.h"
#include "scene/GameScene.h"
#include "scene/SceneParts.h"
#include "scene/SceneValues.h"
#include "screens/ActionButton.h"

namespace scene {

std::shared_ptr<const DevToolValues> LoadDevToolValues(platform::DataAssetLoader& assets,
                                                       const std::string& path) {
    return assets.Load<DevToolValues>(path, [](const nlohmann::json& doc) {
        // Starts from the struct's defaults, which TunedHighScore also falls back on.
        DevToolValues v;
        // The save's own bound for an amount: a value the save would refuse is refused here first.
        v.setHighScoreNum = JsonFields(doc, "").DoubleIn("setHighScoreNum", 0, 1e300);
        return v;
    });
}

namespace {

using platform::SceneObject;
using platform::UiText;

// Gives a usable number in each case: the loaded one, or the struct's default when there is no
// loader or the load returns null.
double TunedHighScore(GameScene& game) {
    platform::DataAssetLoader* assets = game.services().assets;
    const auto values = assets ? LoadDevToolValues(*assets) : nullptr;
    return values ? values->setHighScoreNum : DevToolValues{}.setHighScoreNum;
}

// The panel's texts are read by the front end's developer window, not laid out on the game's
// canvas: no rectangle, so the interface painter passes them by.
UiText* Text(SceneObject& panel, const std::string& name, const std::string& initial = "") {
    // The component belongs to the new child, so the returned pointer is good only while the
    // panel's child exists.
    return &panel.CreateChild(name).AddComponent<UiText>(initial);
}

// One inactive copy of every skin's model where the player stands, for the capture key to show in
// turn.
void BuildPreviewModels(GameScene& game, screenshot& shots) {
    auto* manager = game.Find<PlayerAnimationManager>();
    platform::AddressLoader* loader = game.services().addressLoader;
    const SavePrefs* save = SavePrefs::instance;
    // Previews are optional: with no player, loader, save or skin list, nothing is created and the
    // capture list gets no entries.
    if (!manager || !loader || !save || !save->skinList) return;
    SceneObject* stand = manager->gameObject().parent();
    // The holder becomes a sibling of the player's object, so the local position copied below
    // means the same place for both. Rotation and scale are not copied.
    SceneObject& models = stand ? stand->CreateChild("PreviewModels") : game.Root("PreviewModels");
    models.node().localPosition = manager->gameObject().node().localPosition;
    ContentBuilder::Context ctx{game.services().materials, loader, manager->beamColor};
    for (const auto& row : save->skinList->rows()) {
        const platform::LoadedAsset asset = loader->LoadNow(row.prefabName);
        // A skipped row leaves no gap, so an index in shots.model is not a skin list row. If the
        // second of three rows fails, model[1] holds the third skin.
        if (!asset.ok) continue;
        try {
            SceneObject& model = ContentBuilder::ModelTemplate(asset.descriptor, ctx)(models);
            model.SetActive(false);
            shots.model.push_back(&model);
        } catch (const platform::DataAssetError& e) {
            // A bad descriptor costs only its own preview; the loop goes on with the next row.
            // Other exception types pass through.
            platform::Log::Warning("Preview model \"" + row.prefabName + "\" left out: " + e.what());
        }
    }
}

}  // namespace

void BuildDevTools(GameScene& game) {
    SceneObject& root = game.Root("DevTools");
    // Sits on the root, not on the panel, so hiding the panel leaves this component's object
    // active.
    auto& debug = root.AddComponent<DebugManager>();
    debug.setHighScoreNum = TunedHighScore(game);

    SceneObject& panel = root.CreateChild("DebugGrp");
    debug.debugGrp = &panel;
    debug.powerNum = Text(panel, "Power");
    debug.sizeNum = Text(panel, "Size");
    debug.speedNum = Text(panel, "Speed");
    debug.lifetimeNum = Text(panel, "Lifetime");
    debug.countNum = Text(panel, "Count");
    debug.cPowerNum = Text(panel, "CalcPower");
    debug.cSizeNum = Text(panel, "CalcSize");
    debug.cSpeedNum = Text(panel, "CalcSpeed");
    debug.cLifetimeNum = Text(panel, "CalcLifetime");
    debug.levelNum = Text(panel, "Level");
    debug.strengthNum = Text(panel, "Strength");
    debug.earningsNum = Text(panel, "Earnings");
    debug.playCountNum = Text(panel, "PlayCount");
    // Both groups start fully shown, so the captions start on "enable".
    debug.gaugeText = Text(panel, "GaugeSwitch", "gauge enable");
    debug.actionText = Text(panel, "ActionSwitch", "action enable");
    if (SceneObject* gauges = game.Root("Interface").FindChild("Gauges")) {
        debug.gaugeGroup = gauges->GetComponent<platform::UiGroupAlpha>();
    }
    if (ActionButton* action = game.Find<ActionButton>()) {
        debug.actionGroup = action->gameObject().GetComponent<platform::UiGroupAlpha>();
    }
    // Hidden only once filled; the pointers held by DebugManager still reach the texts.
    panel.SetActive(false);

    auto& shots = root.AddComponent<screenshot>();
    shots.directory = game.options().capturesDirectory;
    BuildPreviewModels(game, shots);

    auto& fx = root.AddComponent<FxTest>();
    fx.follow = game.Find<PlayerAnimationManager>();
}

}  // namespace scene

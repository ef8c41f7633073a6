/*
 * Reads the game's data files through one loader that gathers faults, then tests the rules that
 * span files, then loads and builds the content those files name. The three stages run in that
 * order because each uses what the earlier one proved: the cross-file rules dereference loaded
 * tables, and the content checks take addresses from them. Content problems are thrown as data
 * asset errors by readers and builders deep down, and are turned into a fault at a single place
 * that adds who named the address. The first fault ends the pass, so a caller sees one problem per
 * run.
 */
#include "run/DataCheck.h"

#include "bridges/DesktopCommonPlugin.h"
#include "data/AudioList.h"
#include "data/BeamColor.h"
#include "data/Economy.h"
#include "data/JsonFields.h"
#include "data/PlayerAnimator.h"
#include "data/SpaceColor.h"
#include "data/StatusParameter.h"
#include "data/actionList.h"
#include "data/bonusPrice.h"
#include "data/levelUpScore.h"
#include "data/planetCreate.h"
#include "data/skinList.h"
#include "field/FieldConfig.h"
#include "platform/assets/AddressLoader.h"
#include "platform/core/Log.h"
#include "platform/motion/AnimController.h"
#include "presentation/AudioManager.h"
#include "presentation/ContentBuilder.h"
#include "presentation/PlayerAnimationManager.h"
#include "scene/LocalizationTable.h"
#include "scene/SceneValues.h"
#include "screens/BestItemGetWindow.h"
#include "screens/ChestRoomItem.h"
#include "screens/ChestRoomModel.h"
#include "screens/ChestRoomWindow.h"
#include "screens/GoChestRoomWindow.h"
#include "screens/LuckyBoxWindow.h"

namespace run {

namespace {

using Fault = platform::DataAssetLoader::Fault;

// A fault found by a rule between files, reported like the loader's own.
Fault Refuse(const platform::DataAssetLoader& loader, const std::string& path, const std::string& pointer,
             const std::string& rule) {
    // The readable line is put together afterwards because it quotes the resolved file path
    // already stored in the fault.
    Fault f{path, loader.FilePath(path), pointer, rule, ""};
    f.line = "Data asset \"" + path + "\" (" + f.file + "): field " + pointer + ": " + rule;
    return f;
}

// An icon as the interface draws it (assets/content/FORMATS.md): every field it reads is there, of
// its type, inside the unit square the icon is drawn in.
void CheckIcon(const nlohmann::json& descriptor) {
    // One cap serves twice: for the shapes of an icon and for the points of a single polygon.
    constexpr size_t kMaxShapes = 256;
    const JsonFields icon(descriptor, "");
    icon.String("name");
    icon.Color("background");
    // The 0 carries no meaning. The list reader collects one int per element, so a checker
    // returning an int can be handed to it directly, as the polygon branch does with this one.
    auto point = [](const JsonFields& p) {
        if (p.Size() != 2) p.Fail("expected a point [x, y]");
        p.At(0).AsFloatIn(0.0f, 1.0f);
        p.At(1).AsFloatIn(0.0f, 1.0f);
        return 0;
    };
    // The resulting list is dropped; reading it is what applies the checks to each shape.
    icon.List<int>(
        "shapes",
        [&point](const JsonFields& shape) {
            const std::string type = shape.String("type");
            shape.Color("color");
            if (type == "circle" || type == "ring") {
                point(shape.Field("center"));
                shape.FloatIn("radius", 0.0f, 1.0f);
                if (type == "ring") shape.FloatIn("width", 0.0f, 1.0f);
            } else if (type == "rect") {
                point(shape.Field("min"));
                point(shape.Field("max"));
            } else if (type == "polygon") {
                // The list reader is given only an upper limit, so the lower one is tested here:
                // two points are refused, three pass.
                if (shape.Field("points").Size() < 3) shape.Field("points").Fail("expected 3 points or more");
                shape.List<int>("points", point, kMaxShapes);
            } else {
                // An unknown type is refused by name, so a new kind of shape needs its own branch
                // here before an icon can use it.
                shape.Field("type").Fail("expected circle, ring, rect or polygon");
            }
            return 0;
        },
        kMaxShapes);
}

// The states a controller must hold for what the game asks of it: the int parameter it writes and
// every key it writes there. A controller without one would leave its object stuck.
struct StatesNeeded {
    std::string parameter;
    std::vector<int> keys;
};

// Every key of a screen's state enumeration, from 0 to its last.
template <typename Enum>
StatesNeeded UpTo(const char* parameter, Enum last) {
    // The last key is included: a last value of 3 gives 0, 1, 2, 3. This fits only enumerations
    // without gaps, since a skipped number would still be demanded of the controller.
    StatesNeeded n{parameter, {}};
    for (int k = 0; k <= static_cast<int>(last); ++k) n.keys.push_back(k);
    return n;
}

// Throws instead of returning a fault, so that the caller's catch adds the address, file and
// namer. Only the first missing key is told, and states beyond the needed ones are accepted.
void RequireStates(const platform::AnimController& c, const StatesNeeded& needs) {
    if (c.parameter != needs.parameter)
        throw platform::DataAssetError("/parameter",
                                       "expected \"" + needs.parameter + "\", which the game sets");
    for (int key : needs.keys) {
        if (!c.Find(key))
            throw platform::DataAssetError(
                "/states", "no state with the key " + std::to_string(key) + ", which the game asks for");
    }
}

// A content descriptor named by a data file or the scene: it must be of the kind asked for, and load
// and build as the game would build it.
std::optional<Fault> CheckContent(platform::AddressLoader& content, const std::string& namedBy,
                                  const std::string& address, const char* kind,
                                  const ContentBuilder::Context& ctx, const StatesNeeded* needs = nullptr) {
    // The path is kept apart from the asset because the messages quote it; where it is empty, the
    // address stands in for it.
    const platform::LoadedAsset asset = content.LoadNow(address);
    const std::string file = content.PathFor(address);
    auto refuse = [&](const std::string& where, const std::string& rule) {
        Fault f{address, file.empty() ? address : file, where, rule, ""};
        // A place of "/" means the content as a whole, so the field part is left out; "/parameter"
        // yields "field /parameter: " before the rule.
        f.line = "Content \"" + address + "\" (" + f.file + ", named by " + namedBy +
                 "): " + (where == "/" ? "" : "field " + where + ": ") + rule;
        return f;
    };
    // Kind is compared before the load result, so an address of another kind is refused for that
    // even if it also failed to load.
    if (asset.kind != kind) return refuse("/", std::string("expected the address of ") + kind + " content");
    if (!asset.ok) return refuse("/", asset.error);
    // The built templates are discarded; what counts is whether building throws.
    try {
        if (asset.kind == "model")
            ContentBuilder::ModelTemplate(asset.descriptor, ctx);
        else if (asset.kind == "fx")
            ContentBuilder::FxTemplate(asset.descriptor, ctx);
        else if (asset.kind == "icon")
            CheckIcon(asset.descriptor);
        else if (asset.kind == "animator") {
            // This parser reports through its null result and the two strings, not by throwing, so
            // its failure is handled apart from the catch below.
            std::string error, pointer;
            const auto controller = platform::AnimController::FromJson(asset.descriptor, &error, &pointer);
            if (!controller) {
                // The reason carries the field already.
                Fault f = refuse("/", error);
                // Set only after the line was composed, so the fault points at the field while the
                // text does not name it twice.
                f.pointer = pointer;
                return f;
            }
            // Without needs, a controller that parses is enough.
            if (needs) RequireStates(*controller, *needs);
        }
    } catch (const platform::DataAssetError& e) {
        // An error that carries no field is reported against the whole content.
        return refuse(e.pointer().empty() ? "/" : e.pointer(), e.what());
    }
    return std::nullopt;
}

}  // namespace

std::optional<Fault> CheckData(const std::string& assetRoot, const std::string& replacements) {
    // The loader's own error lines would repeat what the caller prints; this is a quiet pass.
    platform::LogSilencer quiet;
    platform::DataAssetLoader loader(assetRoot);
    // Has to come before the first load, or files read earlier would not come from the replacement
    // folder.
    loader.SetReplacements(replacements);
    auto first = [&loader]() -> std::optional<Fault> {
        const auto faults = loader.faults();
        if (faults.empty()) return std::nullopt;
        return faults.front();
    };

    // In the order the game reads them; the first refused file is the one reported.
    const auto skins = skinList::Load(loader);
    // Results are kept only where a later check needs them; the other loads are made for the
    // faults they leave in the loader.
    const auto actions = actionList::Load(loader);
    levelUpScore::Load(loader);
    bonusPrice::Load(loader);
    Economy::Load(loader);
    planetCreate::Load(loader);
    StatusParameter::Load(loader);
    scene::LoadSaveValues(loader);
    FieldConfig::Load(loader);
    const auto presentation = scene::LoadPresentationValues(loader);
    // If the presentation values are refused, default paths let the remaining loads go on. Faults
    // those paths cause come later in the list, so the presentation fault is still the one
    // reported.
    const scene::PresentationValues paths = presentation ? *presentation : scene::PresentationValues{};
    const auto beamColor = BeamColor::Load(loader, paths.beamColor);
    SpaceColor::Load(loader, paths.spaceColor);
    const auto animators = PlayerAnimator::Load(loader, paths.playerAnimator);
    const auto audio = AudioList::Load(loader);
    scene::LoadInterfaceValues(loader);
    scene::LoadRewardValues(loader);
    DesktopCommonPlugin::LoadSettings(loader);
    scene::LoadDevToolValues(loader);
    loader.Load<scene::LocalizationTable>("scene/localization", scene::LocalizationTable::Parse);
    // Must stay ahead of the rules below, which dereference the loaded tables without testing them
    // for null.
    if (auto f = first()) return f;

    // Rules between files.
    constexpr size_t kSoundEffects = static_cast<size_t>(AudioManager::SE::Move) + 1;
    // The count is the value of Move plus one: were Move 9, ten clips would be needed, and an
    // eleventh would be accepted. A sound effect added after Move must replace it in this count.
    if (audio->clip.size() < kSoundEffects) {
        return Refuse(loader, "params/AudioList", "/clip",
                      "expected one clip per sound effect, " + std::to_string(kSoundEffects));
    }
    const auto& actionRows = actions->rows();
    for (size_t i = 0; i < actionRows.size(); ++i) {
        // The size itself is accepted: with three controllers, 0 to 3 pass and 4 is refused. A
        // negative number becomes huge through the cast and is refused too.
        if (static_cast<size_t>(actionRows[i].playerAnimatorNo) > animators->CharacterAnimator.size()) {
            return Refuse(loader, "Sheets/actionList",
                          "/sheets/0/list/" + std::to_string(i) + "/playerAnimatorNo",
                          "no such controller in " + paths.playerAnimator + " (it has " +
                              std::to_string(animators->CharacterAnimator.size()) + ")");
        }
    }

    // The content the sheets name, built as the game builds it.
    platform::AddressLoader content(assetRoot);
    // The context only points at the local content loader, so it must not be kept beyond this
    // function.
    ContentBuilder::Context ctx;
    ctx.loader = &content;
    ctx.beamColor = beamColor;
    using Motion = PlayerAnimationManager::Animations;
    // Both the controllers in the animator list and those named by beam effects are held to these
    // keys. A further motion the game comes to ask for has to be added here to be checked.
    const StatesNeeded playerStates{
        "ActionNo",
        {static_cast<int>(Motion::Wait), static_cast<int>(Motion::AttackStart),
         static_cast<int>(Motion::AttackAction), static_cast<int>(Motion::AttackToWait),
         static_cast<int>(Motion::AttackSeries)}};
    const auto& skinRows = skins->rows();
    for (size_t i = 0; i < skinRows.size(); ++i) {
        // Names the field that holds the address, so a bad model in the third row is reported as
        // named by Sheets/skinList/sheets/0/list/2/prefabName.
        const std::string row = "Sheets/skinList/sheets/0/list/" + std::to_string(i);
        if (auto f = CheckContent(content, row + "/prefabName", skinRows[i].prefabName, "model", ctx))
            return f;
        if (auto f = CheckContent(content, row + "/imageName", skinRows[i].imageName, "icon", ctx)) return f;
    }
    for (size_t i = 0; i < actionRows.size(); ++i) {
        const std::string row = "Sheets/actionList/sheets/0/list/" + std::to_string(i);
        const std::string& fxAddress = actionRows[i].fxPrefab;
        if (auto f = CheckContent(content, row + "/fxPrefab", fxAddress, "fx", ctx)) return f;
        if (auto f = CheckContent(content, row + "/imageName", actionRows[i].imageName, "icon", ctx))
            return f;
        // A beam effect may name the controller of its own animator, which plays the player's motions.
        const nlohmann::json& fx = content.LoadNow(fxAddress).descriptor;
        // Reached only once the effect itself has passed; an effect without this field needs no
        // controller.
        if (fx.contains("animator")) {
            if (auto f = CheckContent(content, fxAddress + "/animator", fx["animator"].get<std::string>(),
                                      "animator", ctx, &playerStates)) {
                return f;
            }
        }
    }
    // Goes through the whole list, including controllers that no action row points to.
    for (size_t i = 0; i < animators->CharacterAnimator.size(); ++i) {
        if (auto f = CheckContent(content, paths.playerAnimator + "/CharacterAnimator/" + std::to_string(i),
                                  animators->CharacterAnimator[i], "animator", ctx, &playerStates)) {
            return f;
        }
    }
    // The controllers the reward screens load by name (scene/BuildRewards.cpp), each with the
    // states of the screen's own enumeration.
    const struct {
        // Each row owns its needs, and the array outlives the loop, so the pointer passed to the
        // check stays valid.
        const char* address;
        StatesNeeded needs;
    } rewards[] = {
        {"Animator/LuckyBoxWindow", UpTo("No", LuckyBoxWindow::WindowState::AfterRewardDisable)},
        {"Animator/LuckyBox", UpTo("No", LuckyBoxWindow::LuckyBoxState::Open)},
        {"Animator/ChestRoomWindow", UpTo("No", ChestRoomWindow::WindowState::Out)},
        {"Animator/ChestRoomUnderBt", UpTo("No", ChestRoomWindow::UnderBtState::MovieDisable)},
        {"Animator/RoomChest", UpTo("No", ChestRoomModel::ChestAnim::Open)},
        {"Animator/ChestRoomItem", UpTo("No", ChestRoomItem::ItemState::Hold)},
        {"Animator/RewardWindow", UpTo("No", BestItemGetWindow::WindowState::Out)},
    };
    // The table has a single row for the shared controller, built from one window's enumeration.
    // Should the last values drift apart, the build stops here instead of leaving the other
    // window's states unchecked.
    static_assert(static_cast<int>(BestItemGetWindow::WindowState::Out) ==
                      static_cast<int>(GoChestRoomWindow::WindowState::Out),
                  "both windows share the RewardWindow controller");
    for (const auto& r : rewards) {
        if (auto f = CheckContent(content, "the reward screens", r.address, "animator", ctx, &r.needs))
            return f;
    }
    return std::nullopt;
}

}  // namespace run

#include "run/DataCheck.h"

#include "bridges/DesktopCommonPlugin.h"
#include "data/AudioList.h"
#include "data/BeamColor.h"
#include "data/PlayerAnimator.h"
#include "data/SpaceColor.h"
#include "data/StatusParameter.h"
#include "data/actionList.h"
#include "data/bonusPrice.h"
#include "data/levelUpScore.h"
#include "data/planetCreate.h"
#include "data/skinList.h"
#include "field/FieldConfig.h"
#include "platform/AddressLoader.h"
#include "platform/AnimController.h"
#include "platform/Log.h"
#include "presentation/AudioManager.h"
#include "presentation/ContentBuilder.h"
#include "scene/SceneValues.h"

namespace run {

namespace {

using Fault = platform::DataAssetLoader::Fault;

// A fault found by a rule between files, reported like the loader's own.
Fault Refuse(const platform::DataAssetLoader& loader, const std::string& path, const std::string& pointer,
             const std::string& rule) {
    Fault f{path, loader.FilePath(path), pointer, rule, ""};
    f.line = "Data asset \"" + path + "\" (" + f.file + "): field " + pointer + ": " + rule;
    return f;
}

// A content descriptor named by a sheet: it must load and build as the game would build it.
std::optional<Fault> CheckContent(platform::AddressLoader& content, const std::string& sheet,
                                  const std::string& pointer, const std::string& address,
                                  const ContentBuilder::Context& ctx,
                                  const platform::DataAssetLoader& loader) {
    const platform::LoadedAsset asset = content.LoadNow(address);
    const std::string file = content.PathFor(address);
    auto refuse = [&](const std::string& where, const std::string& rule) {
        Fault f{address, file.empty() ? address : file, where, rule, ""};
        f.line = "Content \"" + address + "\" (" + f.file + ", named at " + sheet + pointer +
                 "): " + (where == "/" ? "" : "field " + where + ": ") + rule;
        return f;
    };
    if (!asset.ok) {
        (void)loader;
        return refuse("/", asset.error);
    }
    try {
        if (asset.kind == "model")
            ContentBuilder::ModelTemplate(asset.descriptor, ctx);
        else if (asset.kind == "fx")
            ContentBuilder::FxTemplate(asset.descriptor, ctx);
        else if (asset.kind == "animator") {
            std::string error;
            if (!platform::AnimController::FromJson(asset.descriptor, &error)) return refuse("/", error);
        }
    } catch (const platform::DataAssetError& e) {
        return refuse(e.pointer().empty() ? "/" : e.pointer(), e.what());
    }
    return std::nullopt;
}

}  // namespace

std::optional<Fault> CheckData(const std::string& assetRoot, const std::string& replacements) {
    // The loader's own error lines would repeat what the caller prints; this is a quiet pass.
    platform::LogSilencer quiet;
    platform::DataAssetLoader loader(assetRoot);
    loader.SetReplacements(replacements);
    auto first = [&loader]() -> std::optional<Fault> {
        const auto faults = loader.faults();
        if (faults.empty()) return std::nullopt;
        return faults.front();
    };

    // In the order the game reads them; the first refused file is the one reported.
    const auto skins = skinList::Load(loader);
    const auto actions = actionList::Load(loader);
    levelUpScore::Load(loader);
    bonusPrice::Load(loader);
    planetCreate::Load(loader);
    StatusParameter::Load(loader);
    scene::LoadSaveValues(loader);
    FieldConfig::Load(loader);
    const auto presentation = scene::LoadPresentationValues(loader);
    const scene::PresentationValues paths = presentation ? *presentation : scene::PresentationValues{};
    const auto beamColor = BeamColor::Load(loader, paths.beamColor);
    SpaceColor::Load(loader, paths.spaceColor);
    const auto animators = PlayerAnimator::Load(loader, paths.playerAnimator);
    const auto audio = AudioList::Load(loader);
    scene::LoadInterfaceValues(loader);
    scene::LoadRewardValues(loader);
    DesktopCommonPlugin::LoadSettings(loader);
    if (auto f = first()) return f;

    // Rules between files.
    constexpr size_t kSoundEffects = static_cast<size_t>(AudioManager::SE::Move) + 1;
    if (audio->clip.size() < kSoundEffects) {
        return Refuse(loader, "params/AudioList", "/clip",
                      "expected one clip per sound effect, " + std::to_string(kSoundEffects));
    }
    const auto& actionRows = actions->rows();
    for (size_t i = 0; i < actionRows.size(); ++i) {
        if (static_cast<size_t>(actionRows[i].playerAnimatorNo) > animators->CharacterAnimator.size()) {
            return Refuse(loader, "Sheets/actionList",
                          "/sheets/0/list/" + std::to_string(i) + "/playerAnimatorNo",
                          "no such controller in " + paths.playerAnimator + " (it has " +
                              std::to_string(animators->CharacterAnimator.size()) + ")");
        }
    }

    // The content the sheets name, built as the game builds it.
    platform::AddressLoader content(assetRoot);
    ContentBuilder::Context ctx;
    ctx.loader = &content;
    ctx.beamColor = beamColor;
    const auto& skinRows = skins->rows();
    for (size_t i = 0; i < skinRows.size(); ++i) {
        const std::string row = "/sheets/0/list/" + std::to_string(i);
        if (auto f = CheckContent(content, "Sheets/skinList", row + "/prefabName", skinRows[i].prefabName,
                                  ctx, loader)) {
            return f;
        }
    }
    for (size_t i = 0; i < actionRows.size(); ++i) {
        const std::string row = "/sheets/0/list/" + std::to_string(i);
        if (auto f = CheckContent(content, "Sheets/actionList", row + "/fxPrefab", actionRows[i].fxPrefab,
                                  ctx, loader)) {
            return f;
        }
    }
    for (size_t i = 0; i < animators->CharacterAnimator.size(); ++i) {
        if (auto f = CheckContent(content, paths.playerAnimator, "/CharacterAnimator/" + std::to_string(i),
                                  animators->CharacterAnimator[i], ctx, loader)) {
            return f;
        }
    }
    return std::nullopt;
}

}  // namespace run

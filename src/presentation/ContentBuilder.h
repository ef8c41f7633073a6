#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Template.h"
#include "presentation/BeamParticleSet.h"

class BeamColor;
namespace platform {
struct AnimController;
class AddressLoader;
class MaterialLibrary;
class SceneObject;
}  // namespace platform

// Turns content descriptors (assets/content/**, see FORMATS.md there) into scene objects: player
// models, beam effects and the presentation's own props. A descriptor is a tree of nodes, each with
// a placement and optionally a mesh, a particle emitter, a trail, a role and children. Bad content
// is refused with DataAssetError naming the field; nothing half-built is left in the scene.
class ContentBuilder {
public:
    // What a build collected on the way, for the caller to wire.
    struct Parts {
        std::map<std::string, std::vector<platform::SceneObject*>> roles;  // "chargeFx", "hitEffect", ...
        BeamParticleSet particles;  // every emitter by colour slot, and every trail
        std::vector<platform::ParticleEmitter*> emitters;
    };

    struct Context {
        platform::MaterialLibrary* materials = nullptr;  // for meshes naming a shared material
        platform::AddressLoader* loader = nullptr;       // for animator controllers named by address
        std::shared_ptr<const ::BeamColor> beamColor;    // colour sets the effects' particle sets use
    };

    struct Node;  // a checked descriptor node
    // Reads and checks a descriptor tree; throws platform::DataAssetError on bad content, before
    // anything is made.
    static std::shared_ptr<const Node> Parse(const nlohmann::json& node, const std::string& pointer = "");
    // Makes a checked tree under `parent`; cannot fail.
    static platform::SceneObject& Instantiate(const Node& node, platform::SceneObject& parent,
                                              const Context& ctx, Parts& parts);
    // Parse then Instantiate.
    static platform::SceneObject& Build(const nlohmann::json& node, platform::SceneObject& parent,
                                        const Context& ctx, Parts& parts);

    // A player model: the tree with an animator on its root (the controller comes with the action)
    // and a poser that turns the motion curves into the body's movement.
    // Both throw platform::DataAssetError on bad content.
    static platform::Template ModelTemplate(const nlohmann::json& descriptor, Context ctx);
    // A beam effect: the tree with its animator (controller named by "animator") and a ChargeBeam
    // wired from the roles chargeFx, chargeInFx, chargeOutFx, groundFx and every emitter and trail.
    static platform::Template FxTemplate(const nlohmann::json& descriptor, Context ctx);

    // Builds an animator controller addressed "Animator/<Name>"; nullptr (logged) when unusable.
    static std::shared_ptr<const platform::AnimController> LoadController(platform::AddressLoader& loader,
                                                                          const std::string& address);
};

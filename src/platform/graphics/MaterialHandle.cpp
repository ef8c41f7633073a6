/*
 * Reads and writes named colour and float properties on a material that several handles can share,
 * and keeps a library of such handles by name. A write goes straight into the shared object, so
 * the other handles on it see the new value at their next read. Clone is the way to get properties
 * that change independently.
 */
#include "platform/graphics/MaterialHandle.h"

namespace platform {

MaterialHandle MaterialHandle::Create(std::string name, std::string shader) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->shader = std::move(shader);
    return MaterialHandle(std::move(m));
}

const std::string& MaterialHandle::name() const {
    // Static because a reference is returned, and an empty handle has no material whose name could
    // back it.
    static const std::string none;
    return material_ ? material_->name : none;
}

void MaterialHandle::SetColor(const std::string& property, const Rgba& value) {
    if (material_) material_->colors[property] = value;
}

Rgba MaterialHandle::GetColor(const std::string& property) const {
    if (!material_) return {};
    // A plain find, since operator[] would insert the property and make HasColor true after a mere
    // read.
    auto it = material_->colors.find(property);
    return it == material_->colors.end() ? Rgba{} : it->second;
}

void MaterialHandle::SetFloat(const std::string& property, float value) {
    if (material_) material_->floats[property] = value;
}

float MaterialHandle::GetFloat(const std::string& property) const {
    if (!material_) return 0.0f;
    auto it = material_->floats.find(property);
    return it == material_->floats.end() ? 0.0f : it->second;
}

bool MaterialHandle::HasColor(const std::string& property) const {
    return material_ && material_->colors.count(property) > 0;
}

bool MaterialHandle::HasFloat(const std::string& property) const {
    return material_ && material_->floats.count(property) > 0;
}

MaterialHandle MaterialHandle::Clone(std::string name) const {
    // An empty handle clones into a valid material without properties, so the result can always be
    // written to.
    auto m = std::make_shared<Material>(material_ ? *material_ : Material{});
    m->name = std::move(name);
    return MaterialHandle(std::move(m));
}

MaterialHandle MaterialLibrary::Get(const std::string& name, const std::string& shader) {
    auto it = materials_.find(name);
    // The shader counts only when the material is made: asking for "Cave" with "sky" and later
    // with "lit" returns the "sky" one.
    if (it != materials_.end()) return it->second;
    return materials_.emplace(name, MaterialHandle::Create(name, shader)).first->second;
}

}  // namespace platform

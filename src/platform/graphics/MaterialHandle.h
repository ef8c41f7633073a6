#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/Types.h"

namespace platform {

// A material: named colour and float properties the renderer feeds to its shader. Plain data.
struct Material {
    std::string name;
    std::string shader;  // which of the renderer's shaders draws it ("lit", "sky", "particle", ...)
    std::map<std::string, Rgba> colors;
    std::map<std::string, float> floats;
};

// A handle to a shared material. Copies of a handle point at the same material, so setting
// "_BaseColor" through any of them recolours every renderer that holds it. An empty handle reads
// white / 0 and ignores writes.
class MaterialHandle {
public:
    MaterialHandle() = default;
    explicit MaterialHandle(std::shared_ptr<Material> material) : material_(std::move(material)) {}
    static MaterialHandle Create(std::string name, std::string shader = "lit");

    bool valid() const { return material_ != nullptr; }
    const std::string& name() const;

    void SetColor(const std::string& property, const Rgba& value);
    Rgba GetColor(const std::string& property) const;
    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property) const;
    bool HasColor(const std::string& property) const;
    bool HasFloat(const std::string& property) const;

    // A separate copy with the same properties (what an engine hands out as a renderer's own
    // material); changing it leaves the shared one alone.
    MaterialHandle Clone(std::string name) const;

    const Material* get() const { return material_.get(); }
    friend bool operator==(const MaterialHandle& a, const MaterialHandle& b) {
        return a.material_ == b.material_;
    }

private:
    std::shared_ptr<Material> material_;
};

// The shared materials by name ("Meteorite", "Cave", "Sky", ...): the first request makes one,
// every later request answers the same. The composition root owns one and puts it in services.
class MaterialLibrary {
public:
    MaterialHandle Get(const std::string& name, const std::string& shader = "lit");
    bool Has(const std::string& name) const { return materials_.count(name) > 0; }
    const std::map<std::string, MaterialHandle>& all() const { return materials_; }

private:
    std::map<std::string, MaterialHandle> materials_;
};

}  // namespace platform

#include "data/JsonFields.h"

#include <cmath>
#include <limits>

namespace {

// JSON pointer escaping of a member name (RFC 6901).
std::string Escape(const char* name) {
    std::string out;
    for (const char* p = name; *p; ++p) {
        if (*p == '~')
            out += "~0";
        else if (*p == '/')
            out += "~1";
        else
            out += *p;
    }
    return out;
}

}  // namespace

JsonFields JsonFields::Field(const char* name) const {
    const std::string child = pointer_ + "/" + Escape(name);
    if (!node_.is_object()) Fail("expected an object holding \"" + std::string(name) + "\"");
    auto it = node_.find(name);
    if (it == node_.end()) throw platform::DataAssetError(child, "missing");
    return JsonFields(*it, child);
}

void JsonFields::RequireArray() const {
    if (!node_.is_array()) Fail("expected an array");
}

int JsonFields::AsInt() const {
    if (!node_.is_number_integer()) Fail("expected an integer");
    const auto v = node_.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        Fail("integer out of the 32-bit range");
    }
    return static_cast<int>(v);
}

double JsonFields::AsDouble() const {
    if (!node_.is_number()) Fail("expected a number");
    return node_.get<double>();
}

float JsonFields::AsFloat() const {
    const double v = AsDouble();
    // Narrowing a double beyond the float range is undefined; such a value is a data fault.
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        Fail("number out of the 32-bit float range");
    }
    return static_cast<float>(v);
}

bool JsonFields::AsBool() const {
    if (!node_.is_boolean()) Fail("expected true or false");
    return node_.get<bool>();
}

std::string JsonFields::AsString() const {
    if (!node_.is_string()) Fail("expected a string");
    return node_.get<std::string>();
}

platform::Rgba JsonFields::AsColor() const {
    if (!node_.is_array() || node_.size() < 3 || node_.size() > 4) Fail("expected a colour [r, g, b, a]");
    float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < node_.size(); ++i) {
        c[i] = JsonFields(node_[i], pointer_ + "/" + std::to_string(i)).AsFloat();
    }
    return platform::Rgba{c[0], c[1], c[2], c[3]};
}

platform::ColorGradient JsonFields::AsGradient() const {
    platform::ColorGradient g;
    g.colorKeys = List<platform::ColorGradient::ColorKey>("colorKeys", [](const JsonFields& k) {
        return platform::ColorGradient::ColorKey{k.Float("time"), k.Float("r"), k.Float("g"), k.Float("b")};
    });
    g.alphaKeys = List<platform::ColorGradient::AlphaKey>("alphaKeys", [](const JsonFields& k) {
        return platform::ColorGradient::AlphaKey{k.Float("time"), k.Float("alpha")};
    });
    return g;
}

#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ColorGradient.h"
#include "platform/DataAssetLoader.h"
#include "platform/Types.h"

// Reads the fields of a data asset while keeping the JSON pointer of where it is, so a bad value
// is reported as "/sheets/0/list/7/unlockLevel: expected an integer" instead of a bare type error.
// Every field a record names is required; a missing one is as much a fault as a wrong one.
class JsonFields {
public:
    JsonFields(const nlohmann::json& node, std::string pointer) : node_(node), pointer_(std::move(pointer)) {}

    const std::string& pointer() const { return pointer_; }
    bool Has(const char* name) const { return node_.is_object() && node_.contains(name); }
    JsonFields Field(const char* name) const;

    int AsInt() const;
    double AsDouble() const;
    float AsFloat() const;
    bool AsBool() const;
    std::string AsString() const;
    // [r, g, b, a], each 0..1; a may be left out and is then 1.
    platform::Rgba AsColor() const;
    // {"colorKeys":[{"time","r","g","b"}], "alphaKeys":[{"time","alpha"}]}
    platform::ColorGradient AsGradient() const;

    int Int(const char* name) const { return Field(name).AsInt(); }
    double Double(const char* name) const { return Field(name).AsDouble(); }
    float Float(const char* name) const { return Field(name).AsFloat(); }
    bool Bool(const char* name) const { return Field(name).AsBool(); }
    std::string String(const char* name) const { return Field(name).AsString(); }
    platform::Rgba Color(const char* name) const { return Field(name).AsColor(); }
    platform::ColorGradient Gradient(const char* name) const { return Field(name).AsGradient(); }

    // Each element of the array field `name`, read by `read(JsonFields)`.
    template <typename T, typename Read>
    std::vector<T> List(const char* name, Read read) const {
        const JsonFields array = Field(name);
        array.RequireArray();
        std::vector<T> out;
        out.reserve(array.node_.size());
        for (size_t i = 0; i < array.node_.size(); ++i) {
            out.push_back(read(JsonFields(array.node_[i], array.pointer_ + "/" + std::to_string(i))));
        }
        return out;
    }

    [[noreturn]] void Fail(const std::string& what) const { throw platform::DataAssetError(pointer_, what); }

private:
    void RequireArray() const;

    const nlohmann::json& node_;
    std::string pointer_;
};

// The common shape of every sheet asset: {"sheets":[{"name":"","list":[row, ...]}]}.
template <typename Sheet, typename ReadRow>
std::vector<Sheet> ReadSheets(const nlohmann::json& doc, ReadRow readRow) {
    return JsonFields(doc, "").List<Sheet>("sheets", [&readRow](const JsonFields& s) {
        Sheet sheet;
        sheet.name = s.String("name");
        sheet.list = s.List<typename decltype(sheet.list)::value_type>("list", readRow);
        return sheet;
    });
}

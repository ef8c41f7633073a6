#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/assets/DataAssetLoader.h"
#include "platform/core/Types.h"
#include "platform/graphics/ColorGradient.h"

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

    // Ranges: a value outside [min, max] refuses the file naming the rule it broke.
    int AsIntIn(int min, int max) const;
    double AsDoubleIn(double min, double max) const;
    float AsFloatIn(float min, float max) const;
    // Strictly above `min` (frequencies, sizes).
    float AsFloatAbove(float min) const;

    int Int(const char* name) const { return Field(name).AsInt(); }
    int IntIn(const char* name, int min, int max = kIntMax) const { return Field(name).AsIntIn(min, max); }
    double DoubleIn(const char* name, double min, double max = kDoubleMax) const {
        return Field(name).AsDoubleIn(min, max);
    }
    float FloatIn(const char* name, float min, float max = kFloatMax) const {
        return Field(name).AsFloatIn(min, max);
    }
    float FloatAbove(const char* name, float min) const { return Field(name).AsFloatAbove(min); }
    double Double(const char* name) const { return Field(name).AsDouble(); }
    float Float(const char* name) const { return Field(name).AsFloat(); }
    bool Bool(const char* name) const { return Field(name).AsBool(); }
    std::string String(const char* name) const { return Field(name).AsString(); }
    platform::Rgba Color(const char* name) const { return Field(name).AsColor(); }
    platform::ColorGradient Gradient(const char* name) const { return Field(name).AsGradient(); }

    static constexpr int kIntMax = 2147483647;
    static constexpr double kDoubleMax = 1.7976931348623157e308;
    static constexpr float kFloatMax = 3.40282347e38f;
    // No list of ours comes near this; a longer one is damage or a runaway export, and reading it
    // would only spend memory before some later check refused it.
    static constexpr size_t kMaxListEntries = 100000;

    // Each element of the array field `name`, read by `read(JsonFields)`; at most `maxEntries`.
    template <typename T, typename Read>
    std::vector<T> List(const char* name, Read read, size_t maxEntries = kMaxListEntries) const {
        const JsonFields array = Field(name);
        array.RequireArray();
        if (array.node_.size() > maxEntries) {
            array.Fail("more than " + std::to_string(maxEntries) + " entries");
        }
        std::vector<T> out;
        out.reserve(array.node_.size());
        for (size_t i = 0; i < array.node_.size(); ++i) {
            out.push_back(read(JsonFields(array.node_[i], array.pointer_ + "/" + std::to_string(i))));
        }
        return out;
    }

    [[noreturn]] void Fail(const std::string& what) const { throw platform::DataAssetError(pointer_, what); }

    // The JSON under this field, for readers that hand a subtree on (content descriptors).
    const nlohmann::json& json() const { return node_; }
    size_t Size() const {
        RequireArray();
        return node_.size();
    }
    JsonFields At(size_t i) const { return JsonFields(node_[i], pointer_ + "/" + std::to_string(i)); }

private:
    void RequireArray() const;

    const nlohmann::json& node_;
    std::string pointer_;
};

// The common shape of every sheet asset: {"sheets":[{"name":"","list":[row, ...]}]}. The game
// reads the first sheet only, so it must hold between minRows and maxRows rows; readRow gets each
// row with its index (rows are looked up by position, so their numbers must match it).
template <typename Sheet, typename ReadRow>
std::vector<Sheet> ReadSheets(const nlohmann::json& doc, ReadRow readRow, size_t minRows = 1,
                              size_t maxRows = JsonFields::kMaxListEntries) {
    const JsonFields root(doc, "");
    const JsonFields sheets = root.Field("sheets");
    if (sheets.Size() == 0) sheets.Fail("expected at least one sheet");
    size_t index = 0;
    return root.List<Sheet>("sheets", [&](const JsonFields& s) {
        Sheet sheet;
        sheet.name = s.String("name");
        const bool first = index++ == 0;
        size_t row = 0;
        sheet.list = s.List<typename decltype(sheet.list)::value_type>(
            "list", [&](const JsonFields& r) { return readRow(r, static_cast<int>(row++)); }, maxRows);
        if (first && sheet.list.size() < minRows) {
            s.Field("list").Fail("expected at least " + std::to_string(minRows) + " rows");
        }
        return sheet;
    });
}

// Item sheets become one owned flag per row in the save; a sheet longer than this is a fault.
constexpr size_t kMaxItemRows = 1024;
// An item row's collection page: row 0 on page 1, then each row on its predecessor's page or the next.
int ReadItemPage(const JsonFields& row, int index, int& lastPage);
// An item sheet row's unlock pattern: one of the names the save store knows.
std::string ReadUnlockPattern(const JsonFields& row);
// The number column of a sheet whose rows are looked up by position: must equal `expected`.
int ReadRowNumber(const JsonFields& row, const char* name, int expected);

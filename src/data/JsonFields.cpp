/*
 * Reads typed values out of a parsed JSON document and refuses it by exception at the first value
 * that breaks a rule. Stepping into a member or element makes a new reader with the child node and
 * a longer pointer, and each conversion tests the node's type before taking its value. The range
 * checks build on those conversions, and the gradient goes back through List for its keys. Readers
 * hold a reference to the node, so the document must outlive them. The free functions at the end
 * hold rules shared by sheet rows.
 */
#include "data/JsonFields.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// JSON pointer escaping of a member name (RFC 6901).
std::string Escape(const char* name) {
    std::string out;
    for (const char* p = name; *p; ++p) {
        // Both characters are handled in one pass, so the '~' that an escape adds is not escaped
        // again: "a/b~c" becomes "a~1b~0c".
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
    // A wrong parent is reported at this reader's own pointer, whereas a missing member below is
    // reported at the pointer it would have had.
    if (!node_.is_object()) Fail("expected an object holding \"" + std::string(name) + "\"");
    auto it = node_.find(name);
    if (it == node_.end()) throw platform::DataAssetError(child, "missing");
    return JsonFields(*it, child);
}

void JsonFields::RequireArray() const {
    if (!node_.is_array()) Fail("expected an array");
}

int JsonFields::AsInt() const {
    // A number written as 3.0 is stored as floating point and is refused here, even though its
    // value is whole.
    if (!node_.is_number_integer()) Fail("expected an integer");
    // Above INT64_MAX the parser keeps the number unsigned; read signed it would wrap into range.
    if (node_.is_number_unsigned() && node_.get<uint64_t>() > static_cast<uint64_t>(kIntMax)) {
        Fail("integer out of the 32-bit range");
    }
    const auto v = node_.get<int64_t>();
    // Large unsigned values are gone by now, so this mainly guards the negative side: -2147483648
    // passes and -2147483649 fails.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        Fail("integer out of the 32-bit range");
    }
    return static_cast<int>(v);
}

double JsonFields::AsDouble() const {
    if (!node_.is_number()) Fail("expected a number");
    const double v = node_.get<double>();
    if (!std::isfinite(v)) Fail("number out of range");
    return v;
}

namespace {

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string RangeRule(double min, double max, double typeMax) {
    // A maximum at the type's limit means no upper bound was asked for, so the message leaves it
    // out: AsIntIn(1, kIntMax) reports "must be at least 1".
    if (max >= typeMax) return "must be at least " + Number(min);
    return "must be between " + Number(min) + " and " + Number(max);
}

}  // namespace

int JsonFields::AsIntIn(int min, int max) const {
    const int v = AsInt();
    if (v < min || v > max) Fail(RangeRule(min, max, kIntMax));
    return v;
}

double JsonFields::AsDoubleIn(double min, double max) const {
    const double v = AsDouble();
    if (!(v >= min && v <= max)) Fail(RangeRule(min, max, kDoubleMax));
    return v;
}

float JsonFields::AsFloatIn(float min, float max) const {
    const float v = AsFloat();
    // The comparison happens after narrowing to float, so with a maximum of 1 the value 1.00000001
    // rounds to 1.0f and passes.
    if (!(v >= min && v <= max)) Fail(RangeRule(min, max, kFloatMax));
    return v;
}

float JsonFields::AsFloatAbove(float min) const {
    const float v = AsFloat();
    if (!(v > min)) Fail("must be above " + Number(min));
    return v;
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
    // The size check above keeps i inside c. With [0.2, 0.4, 0.6] the loop stops after three
    // elements and c[3] keeps its 1.
    for (size_t i = 0; i < node_.size(); ++i) {
        c[i] = JsonFields(node_[i], pointer_ + "/" + std::to_string(i)).AsFloatIn(0.0f, 1.0f);
    }
    return platform::Rgba{c[0], c[1], c[2], c[3]};
}

platform::ColorGradient JsonFields::AsGradient() const {
    platform::ColorGradient g;
    // Keys stay in file order, and an empty array gives an empty key list.
    g.colorKeys = List<platform::ColorGradient::ColorKey>("colorKeys", [](const JsonFields& k) {
        return platform::ColorGradient::ColorKey{k.FloatIn("time", 0, 1), k.FloatIn("r", 0, 1),
                                                 k.FloatIn("g", 0, 1), k.FloatIn("b", 0, 1)};
    });
    g.alphaKeys = List<platform::ColorGradient::AlphaKey>("alphaKeys", [](const JsonFields& k) {
        return platform::ColorGradient::AlphaKey{k.FloatIn("time", 0, 1), k.FloatIn("alpha", 0, 1)};
    });
    return g;
}

std::string ReadUnlockPattern(const JsonFields& row) {
    const JsonFields f = row.Field("unlockPattern");
    std::string text = f.AsString();
    // The match is exact and case-sensitive, so "level" is refused.
    if (text != "Level" && text != "LuckyBox" && text != "ChestRoom")
        f.Fail("expected Level, LuckyBox or ChestRoom");
    return text;
}

int ReadRowNumber(const JsonFields& row, const char* name, int expected) {
    const JsonFields f = row.Field(name);
    const int v = f.AsInt();
    if (v != expected) f.Fail("must equal the row's position, " + std::to_string(expected));
    return v;
}

int ReadItemPage(const JsonFields& row, int index, int& lastPage) {
    const JsonFields f = row.Field("page");
    const int page = f.AsInt();
    // Row 0 ignores lastPage, so each sheet starts again at page 1 even when the caller keeps one
    // variable for all sheets. Pages 1, 1, 2 pass; 1, 3 fails for the gap and 2 after 3 fails for
    // going back.
    if (index == 0 && page != 1) f.Fail("the first row must be on page 1");
    if (index > 0 && page != lastPage && page != lastPage + 1) {
        f.Fail("pages must run from 1 without gaps (row before is on page " + std::to_string(lastPage) + ")");
    }
    lastPage = page;
    return page;
}

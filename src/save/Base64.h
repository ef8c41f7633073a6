#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Standard Base64 (RFC 4648 section 4): the "+/" alphabet, "=" fill, no line breaks.
class Base64 {
public:
    static std::string Encode(const std::vector<uint8_t>& bytes);
    // nullopt for text that is not canonical Base64: a length that is not a multiple of four, a
    // character outside the alphabet, fill anywhere but in the last one or two places, or non-zero
    // bits under the fill.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

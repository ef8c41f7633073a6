/*
 * Packs three bytes at a time into a 24-bit number and cuts it into four 6-bit indexes into the
 * alphabet. Decoding runs the same steps backwards and gives up at the first character or leftover
 * bit that Encode could not have written. No state is kept between calls.
 */
#include "save/Base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet, so the offsets follow its order: 'a' gives 26 and '0' gives 52.
// Everything else gives -1, '=' included.
int Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Base64::Encode(const std::vector<uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        // Missing bytes count as zero bits. The single byte 0x4D makes the chunk 0x4D0000, whose
        // first two indexes are 19 and 16: "TQ==".
        const uint32_t chunk = (uint32_t{bytes[i]} << 16) | (left > 1 ? uint32_t{bytes[i + 1]} << 8 : 0u) |
                               (left > 2 ? uint32_t{bytes[i + 2]} : 0u);
        out += kAlphabet[(chunk >> 18) & 63];
        out += kAlphabet[(chunk >> 12) & 63];
        out += left > 1 ? kAlphabet[(chunk >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[chunk & 63] : '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int fill = 0;
        // Fill is looked for in the last group alone; an '=' anywhere else reaches Value and is
        // refused.
        if (last && text[i + 3] == '=') fill = text[i + 2] == '=' ? 2 : 1;
        uint32_t chunk = 0;
        for (int k = 0; k < 4; ++k) {
            int v = 0;
            if (k < 4 - fill) {
                v = Value(text[i + k]);
                if (v < 0) return std::nullopt;
            }
            chunk = (chunk << 6) | static_cast<uint32_t>(v);
        }
        // The bits under the fill must be zero: otherwise two texts would decode to the same bytes.
        if ((fill == 1 && (chunk & 0xFF) != 0) || (fill == 2 && (chunk & 0xFFFF) != 0)) return std::nullopt;
        out.push_back(static_cast<uint8_t>(chunk >> 16));
        if (fill < 2) out.push_back(static_cast<uint8_t>((chunk >> 8) & 0xFF));
        if (fill < 1) out.push_back(static_cast<uint8_t>(chunk & 0xFF));
    }
    return out;
}

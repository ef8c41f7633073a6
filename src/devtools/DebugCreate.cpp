/*
 * Builds and translates the text of developer log lines. Tag wraps a text in a colour tag,
 * ToTerminal scans a line once from left to right and swaps such tags for ANSI escape codes, and
 * Format fills numbered placeholders. The functions share no state, and a tag or placeholder they
 * can't interpret is copied through as ordinary text instead of being reported.
 */
#include "devtools/DebugCreate.h"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";
constexpr std::string_view kReset = "\x1b[0m";

// The colour names a tag may carry, as a terminal shows them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kColors = {{
    {"red", "\x1b[31m"},
    {"green", "\x1b[32m"},
    {"yellow", "\x1b[33m"},
    {"blue", "\x1b[34m"},
    {"magenta", "\x1b[35m"},
    {"cyan", "\x1b[36m"},
    {"white", "\x1b[37m"},
    {"black", "\x1b[30m"},
    {"grey", "\x1b[90m"},
    {"orange", "\x1b[38;5;208m"},
    {"purple", "\x1b[38;5;129m"},
}};

// Names match exactly, case included. Otherwise "#rrggbb" is read as three hex pairs: "#ff8000"
// gives 255, 128 and 0, written as a 24-bit foreground code. The empty result makes ToTerminal
// leave the tag as text.
std::optional<std::string> AnsiFor(std::string_view name) {
    for (const auto& [n, code] : kColors) {
        if (n == name) return std::string(code);
    }
    if (name.size() == 7 && name[0] == '#') {
        int rgb[3];
        for (int i = 0; i < 3; ++i) {
            const char* from = name.data() + 1 + 2 * i;
            auto [ptr, ec] = std::from_chars(from, from + 2, rgb[i], 16);
            // from_chars stops at the first character that is no digit without reporting an error,
            // so "1g" would pass as 1 if the end pointer were not compared too.
            if (ec != std::errc() || ptr != from + 2) return std::nullopt;
        }
        return "\x1b[38;2;" + std::to_string(rgb[0]) + ";" + std::to_string(rgb[1]) + ";" +
               std::to_string(rgb[2]) + "m";
    }
    return std::nullopt;
}

}  // namespace

std::string DebugCreate::Tag(std::string_view color, std::string_view text) {
    std::string out;
    out.reserve(text.size() + color.size() + kOpen.size() + kClose.size() + 1);
    out.append(kOpen).append(color).append(">").append(text).append(kClose);
    return out;
}

std::string DebugCreate::ToTerminal(std::string_view line) {
    std::string out;
    out.reserve(line.size() + 16);
    std::vector<std::string> open;  // the ANSI codes of the tags still open, innermost last
    size_t i = 0;
    while (i < line.size()) {
        if (line.compare(i, kOpen.size(), kOpen) == 0) {
            const size_t end = line.find('>', i + kOpen.size());
            if (end != std::string_view::npos) {
                if (auto code = AnsiFor(line.substr(i + kOpen.size(), end - i - kOpen.size()))) {
                    out += *code;
                    open.push_back(std::move(*code));
                    i = end + 1;
                    continue;
                }
            }
        } else if (!open.empty() && line.compare(i, kClose.size(), kClose) == 0) {
            open.pop_back();
            // ANSI has no code for going back one colour. The reset drops everything, so the
            // enclosing tag's code is written again after it.
            out += open.empty() ? std::string(kReset) : std::string(kReset) + open.back();
            i += kClose.size();
            continue;
        }
        // A tag with an unknown colour or no '>' also lands here. Only its '<' is copied before
        // the scan goes on, so a valid tag further along is still found.
        out += line[i++];
    }
    // A tag left open must not colour whatever the terminal prints next.
    if (!open.empty()) out += kReset;
    return out;
}

std::string DebugCreate::Format(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // Doubled braces are tested before placeholders: "{{0}}" gives "{0}" and looks up no
        // argument.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            const size_t end = format.find('}', i + 1);
            if (end != std::string_view::npos) {
                size_t index = 0;
                const char* from = format.data() + i + 1;
                const char* to = format.data() + end;
                auto [ptr, ec] = std::from_chars(from, to, index);
                // The number must fill the braces, so "{}" and "{0:x}" stay as written. An
                // inserted argument is not scanned again, so braces inside it are plain text.
                if (ec == std::errc() && ptr == to && index < args.size()) {
                    out += args[index];
                    i = end + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

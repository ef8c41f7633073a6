#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Log.h"

// Developer log lines, plain or wrapped in a colour tag ("<color=red>...</color>"). The tags stay as
// written in the log file; a terminal shows them as colours (ToTerminal). Nothing in the game calls
// these: they are for a developer's own tracing.
class DebugCreate {
public:
    template <typename T>
    static void Log(const T& o) {
        platform::Log::Info(Text(o));
    }
    template <typename T>
    static void LogWarning(const T& o) {
        platform::Log::Warning(Text(o));
    }
    template <typename T>
    static void LogError(const T& o) {
        platform::Log::Error(Text(o));
    }

    // Composite formatting: "{0}" is the first argument, "{1}" the second; "{{" and "}}" are braces.
    template <typename... Args>
    static void LogFormat(std::string_view format, const Args&... args) {
        platform::Log::Info(Format(format, {Text(args)...}));
    }
    template <typename... Args>
    static void LogWarningFormat(std::string_view format, const Args&... args) {
        platform::Log::Warning(Format(format, {Text(args)...}));
    }
    template <typename... Args>
    static void LogErrorFormat(std::string_view format, const Args&... args) {
        platform::Log::Error(Format(format, {Text(args)...}));
    }

    template <typename T>
    static void Red(const T& o) {
        Colored("red", o);
    }
    template <typename T>
    static void Green(const T& o) {
        Colored("green", o);
    }
    template <typename T>
    static void Cyan(const T& o) {
        Colored("cyan", o);
    }
    template <typename T>
    static void Yellow(const T& o) {
        Colored("yellow", o);
    }
    template <typename T>
    static void Orange(const T& o) {
        Colored("orange", o);
    }
    template <typename T>
    static void Magenta(const T& o) {
        Colored("magenta", o);
    }
    template <typename T>
    static void Blue(const T& o) {
        Colored("blue", o);
    }

    // "<color=NAME>text</color>", the form every colour above writes.
    static std::string Tag(std::string_view color, std::string_view text);
    // The same line for a terminal: known colour names and "#rrggbb" become ANSI colour codes,
    // nested tags restore the outer colour when they close; anything else stays as written.
    static std::string ToTerminal(std::string_view line);
    // A placeholder past the arguments, or one that is not closed, stays as written.
    static std::string Format(std::string_view format, const std::vector<std::string>& args);

    template <typename T>
    static std::string Text(const T& o) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(o));
        } else {
            std::ostringstream out;
            out.imbue(std::locale::classic());
            out << o;
            return out.str();
        }
    }

private:
    template <typename T>
    static void Colored(std::string_view color, const T& o) {
        platform::Log::Info(Tag(color, Text(o)));
    }
};

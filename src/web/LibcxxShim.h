#pragma once

// The browser's compiler ships libc++ 14, which has <charconv> for integers only. The game writes
// and reads numbers through the floating-point forms (the readable numbers, the save's number
// text), so this gives them here with the desktop's exact behaviour: the text of a value with a
// precision is printf's (as the standard defines it), and reading follows the same grammar, the
// same correctly rounded value and the same range verdicts as the desktop's library. The cases
// are checked on both builds by tests/web/numbertext.cpp.
#ifdef __cplusplus
#include <version>
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

namespace web_shim {

inline to_chars_result Print(char* first, char* last, chars_format fmt, int precision, double value) {
    const char* format = fmt == chars_format::scientific ? "%.*e"
                         : fmt == chars_format::fixed    ? "%.*f"
                                                         : "%.*g";
    const int n = std::snprintf(nullptr, 0, format, precision, value);
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, precision, value);
    std::memcpy(first, text.data(), static_cast<size_t>(n));
    return {first + n, errc()};
}

inline bool Lower(const char* p, const char* last, const char* word) {
    for (; *word; ++p, ++word)
        if (p >= last || std::tolower(static_cast<unsigned char>(*p)) != *word) return false;
    return true;
}

// The length of the longest prefix the grammar accepts (0: none), and whether a mantissa digit
// other than zero was seen, which tells an underflow from a plain zero.
inline size_t Match(const char* first, const char* last, chars_format fmt, bool& special, bool& nonzero) {
    const char* p = first;
    special = nonzero = false;
    if (p < last && *p == '-') ++p;
    if (Lower(p, last, "inf")) {
        special = true;
        return static_cast<size_t>(p - first) + (Lower(p, last, "infinity") ? 8 : 3);
    }
    if (Lower(p, last, "nan")) {
        special = true;
        p += 3;
        // "nan(chars)" only when the parenthesis closes over letters, digits and underscores.
        if (p < last && *p == '(') {
            const char* q = p + 1;
            while (q < last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q < last && *q == ')') p = q + 1;
        }
        return static_cast<size_t>(p - first);
    }
    int digits = 0;
    for (; p < last && *p >= '0' && *p <= '9'; ++p, ++digits) nonzero |= *p != '0';
    if (p < last && *p == '.') {
        ++p;
        for (; p < last && *p >= '0' && *p <= '9'; ++p, ++digits) nonzero |= *p != '0';
    }
    if (digits == 0) return 0;
    if (fmt == chars_format::fixed) return static_cast<size_t>(p - first);
    const char* e = p;
    if (e < last && (*e == 'e' || *e == 'E')) {
        ++e;
        if (e < last && (*e == '+' || *e == '-')) ++e;
        const char* d = e;
        while (e < last && *e >= '0' && *e <= '9') ++e;
        if (e > d) return static_cast<size_t>(e - first);
    }
    return fmt == chars_format::scientific ? 0 : static_cast<size_t>(p - first);
}

template <class T>
from_chars_result Read(const char* first, const char* last, T& value, chars_format fmt) {
    bool special = false, nonzero = false;
    const size_t n = Match(first, last, fmt, special, nonzero);
    if (n == 0) return {first, errc::invalid_argument};
    const std::string text(first, n);
    const T v = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text.c_str(), nullptr))
                                           : static_cast<T>(std::strtod(text.c_str(), nullptr));
    if (!special && (std::isinf(v) || (v == 0 && nonzero))) return {first + n, errc::result_out_of_range};
    value = v;
    return {first + n, errc()};
}

}  // namespace web_shim

inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
    return web_shim::Print(first, last, fmt, precision, value);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt, int precision) {
    return web_shim::Print(first, last, fmt, precision, static_cast<double>(value));
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    return web_shim::Read(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
    return web_shim::Read(first, last, value, fmt);
}

}  // namespace std

#endif
#endif

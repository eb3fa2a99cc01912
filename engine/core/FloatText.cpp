#include "engine/core/FloatText.h"

#include <cctype>
#include <charconv>
#include <cstdio>   // Required for: snprintf() where <charconv> has no floating point
#include <cstdlib>  // Required for: strtof() likewise

namespace engine {

// The browser build's C++ library (libc++ 13) has no floating-point to_chars and from_chars; it
// is told apart by the library's feature-test macro.
std::string ShortestText(float value) {
    char text[32];
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    (void)error;  // a float always fits
    return std::string(text, end);
#else
    // The fewest significant digits that give the float back; nine always do.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
#endif
}

bool ParseFloat(std::string_view text, float& value) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
#if defined(__cpp_lib_to_chars)
    float parsed = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size()) return false;
#else
    const std::string copy(text);  // strtof needs the terminating NUL
    char* end = nullptr;
    const float parsed = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
#endif
    value = parsed;
    return true;
}

}  // namespace engine

#pragma once

#include <string>
#include <string_view>

namespace engine {

// Whether a name that a file gives for another file of the content folder (a scene of the build
// list, an asset or template a list or field names: "Ads/SO_AdType") stays inside that folder:
// a relative path without a ".." part (nor a NUL character). A name that does not may not be
// followed: outside input would pick what the game reads from anywhere on the machine.
inline bool StaysInContentFolder(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace engine

#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "app/player/Gl.h"

namespace player {

// The content's pictures (<content>/Textures/<name>.png, written by tools/make_textures.py),
// loaded with stb_image on first use and kept: mipmapped and repeating. Surfaces are uploaded as
// sRGB (the shader lights in linear values); interface pictures as they are (ImGui blends in the
// picture's own values). A name without a readable file is warned about once and gives 0, which
// callers draw as plain colour. Needs a current OpenGL context.
class Textures {
public:
    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    GLuint Surface(std::string_view name) { return Get(name, true); }
    GLuint Interface(std::string_view name) { return Get(name, false); }
    // Width and height of a loaded picture (0, 0 before it is loaded or when it failed).
    std::pair<int, int> Size(std::string_view name, bool srgb) const;
    void Clear();

private:
    struct Entry {
        GLuint id = 0;
        int width = 0, height = 0;
    };
    GLuint Get(std::string_view name, bool srgb);
    std::filesystem::path folder_;
    std::map<std::pair<std::string, bool>, Entry, std::less<>> loaded_;
};

}  // namespace player

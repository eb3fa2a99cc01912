/*
 * Loads PNG pictures into OpenGL textures on first request and answers later requests from
 * loaded_, keyed by name and colour space. Get creates the entry, Size reads the dimensions Get
 * left in it, and Clear deletes the textures and forgets failed names too, so a later Get tries
 * their files again.
 */
#include "app/player/Textures.h"

#include <memory>

#include <stb_image.h>  // stbi_load, from Debian's libstb

#include "engine/core/Log.h"

namespace player {

GLuint Textures::Get(std::string_view name, bool srgb) {
    if (name.empty()) return 0;
    const std::pair<std::string, bool> key{std::string(name), srgb};
    auto it = loaded_.find(key);
    if (it != loaded_.end()) return it->second.id;
    // The entry goes in before the file is read, so a failed load leaves id 0 behind and the next
    // call returns that without another read or warning.
    Entry& entry = loaded_[key];
    const std::filesystem::path file = folder_ / "Textures" / (key.first + ".png");
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(file.string().c_str(), &width, &height, &channels, 4),
                                                           stbi_image_free);
    if (!pixels) {
        engine::Log::Warning("Player: no texture " + key.first + " (" + file.string() + ")");
        return 0;
    }
    glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.get());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Surfaces tile; interface pictures clamp, so filtering at their border does not blend in the
    // opposite side.
    const GLint wrap = srgb ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBindTexture(GL_TEXTURE_2D, 0);
    entry.width = width;
    entry.height = height;
    return entry.id;
}

std::pair<int, int> Textures::Size(std::string_view name, bool srgb) const {
    auto it = loaded_.find(std::pair<std::string, bool>{std::string(name), srgb});
    if (it == loaded_.end()) return {0, 0};
    return {it->second.width, it->second.height};
}

void Textures::Clear() {
    for (auto& [key, entry] : loaded_)
        if (entry.id) glDeleteTextures(1, &entry.id);
    loaded_.clear();
}

}  // namespace player

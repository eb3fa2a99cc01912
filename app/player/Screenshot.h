#pragma once

#include <filesystem>
#include <string>

namespace player {

// Writes the current framebuffer (width by height pixels) as an RGB PNG picture, top row first.
// Returns false with the reason in error.
bool WriteScreenshot(const std::filesystem::path& file, int width, int height, std::string& error);

}  // namespace player

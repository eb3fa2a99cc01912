/*
 * Reads the current framebuffer back from OpenGL, turns it the right way up and saves it as a PNG,
 * so the context must be current and the frame already drawn.
 */
#include "app/player/Screenshot.h"

#include <vector>

#include <stb_image_write.h>  // stbi_write_png, from Debian's libstb

#include "app/player/Gl.h"

namespace player {

bool WriteScreenshot(const std::filesystem::path& file, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "no picture to write: the window has no pixels";
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Rows must be tightly packed for the index sums below; with an alignment of 8, a row of 3
    // pixels (12 bytes) would be padded to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows run bottom up; a picture's top down. Alpha is dropped: the window is opaque.
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    // With a height of 720, picture row 0 comes from OpenGL row 719.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            for (int c = 0; c < 3; c++)
                rgb[(static_cast<size_t>(y) * width + x) * 3 + c] =
                    pixels[(static_cast<size_t>(height - 1 - y) * width + x) * 4 + c];
    // A failure here is not reported on its own; the write below then fails and sets the error.
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3)) {
        error = "cannot write the picture '" + file.string() + "'";
        return false;
    }
    return true;
}

}  // namespace player

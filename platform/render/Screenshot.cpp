/*
 * Reads the bound framebuffer back as tightly packed RGBA bytes and passes them to stb's PNG
 * writer, which flips the rows because GL returns the bottom one first.
 */
#include "platform/render/Screenshot.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <vector>

namespace engine::render {

bool WritePng(const std::string& path, int w, int h, std::string& error) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace engine::render

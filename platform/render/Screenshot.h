#pragma once
#include <string>

namespace engine::render {
// Reads the current framebuffer (w x h) and writes it as a PNG, top row first.
bool WritePng(const std::string& path, int w, int h, std::string& error);
}

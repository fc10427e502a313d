#pragma once
#include <cstdint>

namespace engine::render {
// Compiles and links a program; aborts with the GL log on failure (a broken shader is a programming error).
uint32_t BuildProgram(const char* vertexSource, const char* fragmentSource);
}

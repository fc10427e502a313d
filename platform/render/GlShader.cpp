/*
 * Turns a vertex and a fragment source into one linked GL program; a GL context must be current,
 * and the caller owns the returned program.
 */
#include "platform/render/GlShader.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>

namespace engine::render {
namespace {
GLuint compile(GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // A longer log is cut to fit.
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "shader compile failed: %s\n", log);
        std::abort();
    }
    return s;
}
}  // namespace

uint32_t BuildProgram(const char* vs, const char* fs) {
    GLuint p = glCreateProgram();
    GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        std::fprintf(stderr, "shader link failed: %s\n", log);
        std::abort();
    }
    // Still attached, the shaders are only marked for deletion and go away with the program, so
    // callers have a single id to release.
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

}  // namespace engine::render

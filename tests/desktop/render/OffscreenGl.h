/*
 * Gives rendering tests a real GL context to draw into and to read pixels back from. The
 * constructor does the whole setup and, on success, leaves the context current with the colour
 * framebuffer bound. It reports failure as text instead of throwing, so a caller checks error()
 * before drawing. Drawing then goes to the texture behind framebuffer(), and Pixel() fetches
 * single results from it.
 */
#pragma once
// An OpenGL 3.3 context with no window and no display (Mesa's surfaceless EGL platform, drawn by
// llvmpipe), and a colour-only framebuffer standing in for the window, which has no depth buffer either.
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <string>

namespace testsupport {

class OffscreenGl {
public:
    OffscreenGl(int width, int height) : width_(width), height_(height) {
        display_ = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) { error_ = "no surfaceless EGL display"; return; }
        eglBindAPI(EGL_OPENGL_API);
        const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                  EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attribs);
        // With no surface attached the context has no usable framebuffer 0, so everything must be
        // drawn into fbo_.
        if (context_ == EGL_NO_CONTEXT || !eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) { error_ = "no OpenGL 3.3 context"; return; }
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) { error_ = "the framebuffer is incomplete"; return; }
        glViewport(0, 0, width, height);
    }
    ~OffscreenGl() {
        // The handles show how far the constructor got, because it returns early on failure and
        // leaves the later ones at their defaults.
        if (context_ != EGL_NO_CONTEXT) {
            glDeleteFramebuffers(1, &fbo_);
            glDeleteTextures(1, &color_);
            // The context is released first, since EGL puts off destroying one that is still
            // current.
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display_, context_);
        }
        if (display_ != EGL_NO_DISPLAY) eglTerminate(display_);
    }
    // A copy would delete the same GL and EGL handles a second time.
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    // Empty when the context is current, else why not.
    const std::string& error() const { return error_; }
    uint32_t framebuffer() const { return fbo_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixel at (x, y), origin bottom left, as RGBA bytes.
    std::array<uint8_t, 4> Pixel(int x, int y) const {
        std::array<uint8_t, 4> px{};
        // Only the read binding changes, so a draw framebuffer bound by the caller stays bound.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    uint32_t fbo_ = 0, color_ = 0;
    int width_ = 0, height_ = 0;
    std::string error_;
};

}  // namespace testsupport

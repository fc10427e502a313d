/*
 * Draws a frame in three steps that share the offscreen target: the world fills its colour and
 * depth, the colour goes onto the window, and the canvases are gathered into ImGui's lists between
 * BeginFrame and EndFrame. The depth is handed over at EndFrame, so the target has to stay as the
 * world left it until then.
 */
#include "platform/render/WindowFrame.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/render/CanvasRenderer.h"
#include "platform/render/ImGuiLayer.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/World.h"

namespace engine::render {

void WindowFrame::Draw(World& world, const ViewPose& view, const Options& o) {
    auto done = [&](Part p) {
        if (o.partDone) o.partDone(p);
    };
    const PixelRect& vp = o.viewport;
    // Low graphics draws the world at a lower resolution and stretches it onto the window; the canvas
    // is drawn at the window's own, so its text stays sharp.
    const bool lowRes = QualitySettings::GetQualityLevel() == 0;
    const float scale = lowRes ? WorldRenderer::kLowQualityScale : 1.f;
    // At least one pixel, so a tiny or empty viewport still gives a target with a size.
    auto scaled = [scale](int v) { return std::max(1, static_cast<int>(std::lround(v * scale))); };
    target_.Bind(scaled(vp.w), scaled(vp.h));
    world_.Draw(world, view, {0, 0, target_.width(), target_.height()}, true);
    done(Part::World);
    glBindFramebuffer(GL_FRAMEBUFFER, o.framebuffer);
    // The bars beside a letterboxed viewport; the world's copy covers the viewport itself.
    if (vp.w != o.windowWidth || vp.h != o.windowHeight) {
        glViewport(0, 0, o.windowWidth, o.windowHeight);
        glClearColor(0.08f, 0.08f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    target_.CopyTo(vp, o.framebuffer);
    done(Part::Copy);
    glViewport(0, 0, o.windowWidth, o.windowHeight);
    if (o.offscreen) overlay_.BeginFrame(o.windowWidth, o.windowHeight);
    else overlay_.BeginFrame();
    const WorldCanvasList worldCanvases{overlay_.worldDrawList(), world_.lastViewProjection()};
    // The viewport is counted from the window's bottom, the canvas from its top: in a window 1000
    // high, y = 100 and h = 700 put the canvas at 1000 - 100 - 700 = 200.
    canvas_.Draw(world, overlay_.drawList(), {float(vp.x), float(o.windowHeight - vp.y - vp.h), float(vp.w), float(vp.h)}, &worldCanvases);
    if (o.onTop) o.onTop(overlay_.drawList());
    SceneDepth depth;
    depth.list = worldCanvases.list;
    depth.depths = canvas_.worldDepths().data();
    depth.depthCount = canvas_.worldDepths().size();
    depth.texture = target_.depthTexture();
    depth.left = static_cast<float>(vp.x);
    depth.top = static_cast<float>(vp.y + vp.h);
    // A target 640 wide behind a viewport of 1280 gives 0.5 texels per pixel.
    depth.texelsPerPixel = vp.w > 0 ? static_cast<float>(target_.width()) / static_cast<float>(vp.w) : 1.f;
    depth.nearClip = view.nearClip;
    depth.farClip = view.farClip;
    depth.orthographic = view.orthographic;
    overlay_.EndFrame(&depth);
    done(Part::Canvas);
}

}  // namespace engine::render

#include "platform/render/CanvasRenderer.h"

#include <imgui/imgui.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/runtime/World.h"

namespace engine::render {
namespace {
ImU32 toImColor(Color c) {
    auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

// A pie slice of the sprite for radial fills: clockwise from the top, as the fill origin says. A round
// sprite fills as a slice of its disc (a ring's progress), any other as a slice clipped to the rectangle.
void radialFill(ImDrawList* list, ImVec2 mn, ImVec2 mx, float amount, bool clockwise, int origin, bool round, ImU32 col) {
    ImVec2 c{(mn.x + mx.x) * 0.5f, (mn.y + mx.y) * 0.5f};
    float r = round ? std::min(mx.x - mn.x, mx.y - mn.y) * 0.5f : std::max(mx.x - mn.x, mx.y - mn.y) * 0.75f;
    // Screen angles: 0 is +x, y grows downward. Origins: bottom, right, top, left.
    const float starts[] = {kPi * 0.5f, 0.f, -kPi * 0.5f, kPi};
    float a0 = starts[std::clamp(origin, 0, 3)];
    float sweep = 2 * kPi * std::clamp(amount, 0.f, 1.f) * (clockwise ? 1.f : -1.f);
    list->PushClipRect(mn, mx, true);
    // Convex fills only: draw the slice in pieces of at most a quarter turn.
    int pieces = static_cast<int>(std::ceil(std::fabs(sweep) / (kPi * 0.5f)));
    for (int i = 0; i < pieces; ++i) {
        float from = a0 + sweep * i / pieces, to = a0 + sweep * (i + 1) / pieces;
        list->PathLineTo(c);
        list->PathArcTo(c, r, from, to, 12);
        list->PathFillConvex(col);
    }
    list->PopClipRect();
}

// An element's box as the draw list sees it: the unrotated rectangle about its centre and the turn
// that the element's corners show. Items are drawn into the rectangle, then their vertices are turned.
struct Placement {
    ImVec2 mn, mx, centre;
    float cos = 1, sin = 0;
    bool rotated = false;
};

Placement Place(const std::array<ImVec2, 4>& c) {
    // Corners: bottom-left, top-left, top-right, bottom-right (window pixels, y down).
    Placement p;
    p.centre = ImVec2((c[0].x + c[1].x + c[2].x + c[3].x) * 0.25f, (c[0].y + c[1].y + c[2].y + c[3].y) * 0.25f);
    const ImVec2 across(c[2].x - c[1].x, c[2].y - c[1].y), down(c[0].x - c[1].x, c[0].y - c[1].y);
    const float w = std::sqrt(across.x * across.x + across.y * across.y);
    const float h = std::sqrt(down.x * down.x + down.y * down.y);
    p.mn = ImVec2(p.centre.x - w * 0.5f, p.centre.y - h * 0.5f);
    p.mx = ImVec2(p.centre.x + w * 0.5f, p.centre.y + h * 0.5f);
    if (w > 0) {
        p.cos = across.x / w;
        p.sin = across.y / w;
        p.rotated = std::fabs(p.sin) > 1e-4f || p.cos < 0;
    }
    return p;
}

// Gives the vertices added since `from` the window depth of the item's plane. Window depth is affine in
// window pixels over a flat quad: its slope comes from the projected corners along the quad's two
// edges, and the plane passes through the corners' mean.
void PlaneDepths(const ImDrawList* list, int from, const std::array<ImVec2, 4>& corners, const std::array<Vec3, 4>& world,
                 const Mat4& viewProjection, std::vector<float>& depths) {
    std::array<float, 4> z{};
    float meanX = 0, meanY = 0, meanZ = 0;
    for (size_t i = 0; i < 4; ++i) {
        const Vec3 p = world[i];
        auto row = [&](int r) { return viewProjection.at(r, 0) * p.x + viewProjection.at(r, 1) * p.y + viewProjection.at(r, 2) * p.z + viewProjection.at(r, 3); };
        const float w = row(3);
        z[i] = w != 0 ? 0.5f * row(2) / w + 0.5f : 1.f;
        meanX += corners[i].x * 0.25f, meanY += corners[i].y * 0.25f, meanZ += z[i] * 0.25f;
    }
    // Corners: bottom-left, top-left, top-right, bottom-right. Solve for the gradient g with
    // g . across = z2 - z1 and g . down = z0 - z1.
    const ImVec2 across(corners[2].x - corners[1].x, corners[2].y - corners[1].y), down(corners[0].x - corners[1].x, corners[0].y - corners[1].y);
    const float dzAcross = z[2] - z[1], dzDown = z[0] - z[1];
    const float det = across.x * down.y - across.y * down.x;
    float gx = 0, gy = 0;
    if (std::fabs(det) > 1e-6f) {
        gx = (dzAcross * down.y - dzDown * across.y) / det;
        gy = (across.x * dzDown - down.x * dzAcross) / det;
    }
    depths.resize(static_cast<size_t>(list->VtxBuffer.Size), 1.f);
    for (int i = from; i < list->VtxBuffer.Size; ++i) {
        const ImVec2 v = list->VtxBuffer[i].pos;
        depths[static_cast<size_t>(i)] = std::clamp(meanZ + gx * (v.x - meanX) + gy * (v.y - meanY), 0.f, 1.f);
    }
}

// Turns the vertices added since `from` about the placement's centre.
void Turn(ImDrawList* list, int from, const Placement& p) {
    for (int i = from; i < list->VtxBuffer.Size; ++i) {
        ImVec2& v = list->VtxBuffer[i].pos;
        const float x = v.x - p.centre.x, y = v.y - p.centre.y;
        v = ImVec2(p.centre.x + x * p.cos - y * p.sin, p.centre.y + x * p.sin + y * p.cos);
    }
}
}  // namespace

CanvasRenderer::CanvasRenderer(ImFont* font) : font_(font) {
    // Layout measures texts with the font that draws them.
    Text::SetMeasure([font](std::string_view text, float fontSize, float lineSpacing, float wrapWidth) {
        std::string s(text);
        ImVec2 size = font->CalcTextSizeA(fontSize, 1e9f, wrapWidth > 0 ? wrapWidth : 0.f, s.c_str());
        return Vec2{size.x, size.y * std::max(lineSpacing, 0.1f)};
    });
}

CanvasRenderer::~CanvasRenderer() { Text::SetMeasure({}); }

void CanvasRenderer::Draw(World& world, ImDrawList* screenList, const Viewport& vp, const WorldCanvasList* worldCanvases) {
    drawn_ = 0;
    worldDepths_.clear();
    UiDrawList items = world.system<CanvasSystem>().BuildDrawList();
    // Screen pixels have their origin at the bottom left of the viewport.
    auto toWindow = [&](Vec2 p) { return ImVec2(vp.x + p.x, vp.y + vp.h - p.y); };
    ImDrawList* worldList = worldCanvases ? worldCanvases->list : nullptr;
    screenList->PushClipRect(ImVec2(vp.x, vp.y), ImVec2(vp.x + vp.w, vp.y + vp.h), true);
    if (worldList) {
        worldList->PushClipRect(ImVec2(vp.x, vp.y), ImVec2(vp.x + vp.w, vp.y + vp.h), true);
        worldDepths_.assign(static_cast<size_t>(worldList->VtxBuffer.Size), 1.f);
    }
    for (const UiDrawItem& item : items) {
        if (item.color.a <= 0.001f) continue;
        ImDrawList* list = worldList && item.renderMode == RenderMode::WorldSpace ? worldList : screenList;
        std::array<ImVec2, 4> corners;
        for (size_t i = 0; i < 4; ++i) corners[i] = toWindow(item.screenCorners[i]);
        const Placement place = Place(corners);
        const ImVec2 mn = place.mn, mx = place.mx;
        const int firstVertex = list->VtxBuffer.Size;
        if (item.clipped) {
            list->PushClipRect(toWindow({item.clipRect.xMin(), item.clipRect.yMax()}), toWindow({item.clipRect.xMax(), item.clipRect.yMin()}), true);
        }
        float scale = item.canvas ? item.canvas->scaleFactor() : 1.f;
        // A world-space label's canvas units shrink with its distance: its type keeps to the box it is
        // drawn in instead of keeping one screen size and spilling over its neighbours.
        if (item.renderMode == RenderMode::WorldSpace && item.rectTransform)
            if (const float units = item.rectTransform->rect().width; units > 0) scale = (mx.x - mn.x) / units;
        if (auto* img = dynamic_cast<Image*>(item.graphic)) {
            const SpriteDef* def = img->spriteDef();
            Color c = item.color;
            if (def) c = c * def->color;
            ImU32 col = toImColor(c);
            bool filled = img->type == Image::Type::Filled && img->fillAmount < 0.999f;
            if (filled && img->fillMethod == Image::FillMethod::Radial360) {
                const bool round = def && def->shape == SpriteShape::Circle;
                radialFill(list, mn, mx, img->fillAmount, img->fillClockwise, img->fillOrigin, round, col);
            } else {
                ImVec2 a = mn, b = mx;
                if (filled && img->fillMethod == Image::FillMethod::Horizontal) {
                    float w = (mx.x - mn.x) * std::clamp(img->fillAmount, 0.f, 1.f);
                    if (img->fillOrigin == 1) a.x = mx.x - w; else b.x = mn.x + w;
                } else if (filled && img->fillMethod == Image::FillMethod::Vertical) {
                    float h = (mx.y - mn.y) * std::clamp(img->fillAmount, 0.f, 1.f);
                    if (img->fillOrigin == 1) b.y = mn.y + h; else a.y = mx.y - h;
                }
                SpriteShape shape = def ? def->shape : SpriteShape::Rect;
                switch (shape) {
                    case SpriteShape::RoundedRect:
                        list->AddRectFilled(a, b, col, std::min(def->cornerRadius * scale, (b.y - a.y) * 0.5f));
                        break;
                    case SpriteShape::Circle:
                        list->AddCircleFilled(ImVec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f), std::min(b.x - a.x, b.y - a.y) * 0.5f, col, 40);
                        break;
                    case SpriteShape::Glyph: {
                        float size = (b.y - a.y) * 0.8f;
                        ImVec2 ts = font_->CalcTextSizeA(size, 1e9f, 0, def->glyph.c_str());
                        // A wide glyph ("VIP", "×2") shrinks to its box's width instead of spilling
                        // over its neighbours, as a single letter keeps to the box's height.
                        if (const float room = (b.x - a.x) * 0.9f; ts.x > room && ts.x > 0) {
                            size *= room / ts.x;
                            ts = font_->CalcTextSizeA(size, 1e9f, 0, def->glyph.c_str());
                        }
                        missingGlyphs_.Check(*font_, def->glyph);
                        Color gc = def->glyphColor;
                        gc.a *= item.color.a;
                        list->AddText(font_, size, ImVec2((a.x + b.x - ts.x) * 0.5f, (a.y + b.y - ts.y) * 0.5f), toImColor(gc), def->glyph.c_str());
                        break;
                    }
                    default: list->AddRectFilled(a, b, col); break;
                }
            }
            ++drawn_;
        } else if (auto* txt = dynamic_cast<Text*>(item.graphic)) {
            if (!txt->text.empty()) {
                missingGlyphs_.Check(*font_, txt->text);
                float size = txt->effectiveFontSize() * scale;
                float wrap = mx.x - mn.x;
                ImVec2 ts = font_->CalcTextSizeA(size, 1e9f, wrap, txt->text.c_str());
                int a = static_cast<int>(txt->alignment);
                float x = mn.x, y = mn.y;
                if (a % 3 == 1) x = (mn.x + mx.x - ts.x) * 0.5f;
                if (a % 3 == 2) x = mx.x - ts.x;
                if (a / 3 == 1) y = (mn.y + mx.y - ts.y) * 0.5f;
                if (a / 3 == 2) y = mx.y - ts.y;
                list->AddText(font_, size, ImVec2(x, y), toImColor(item.color), txt->text.c_str(), nullptr, wrap);
                ++drawn_;
            }
        }
        if (place.rotated) Turn(list, firstVertex, place);
        if (list == worldList) PlaneDepths(list, firstVertex, corners, item.worldCorners, worldCanvases->viewProjection, worldDepths_);
        if (item.clipped) list->PopClipRect();
    }
    screenList->PopClipRect();
    if (worldList) {
        worldList->PopClipRect();
        worldDepths_.resize(static_cast<size_t>(worldList->VtxBuffer.Size), 1.f);
    }
}

}  // namespace engine::render

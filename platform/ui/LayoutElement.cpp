/*
 * Answers how large a box wants to be and applies the answer. The size queries try an enabled
 * layout element first, then fall back to the layout group, with graphics counting towards the
 * preferred size. ApplyControllers feeds these sizes to the fitter and then lets the group place
 * its children. While enabled, a fitter is also watched by the canvas, which compares the inputs
 * it reports to decide when to lay out again.
 */
#include "platform/ui/LayoutElement.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutInputs.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLookup.h"

namespace engine {

namespace {

// A disabled element counts as absent, so its overrides give way to the group and graphics.
const LayoutElement* Element(const RectTransform& rt) {
    const LayoutElement* e = ui::Find<LayoutElement>(rt.gameObject());
    return e && e->enabled() ? e : nullptr;
}

const LayoutGroup* Group(const RectTransform& rt) {
    const LayoutGroup* g = ui::Find<LayoutGroup>(rt.gameObject());
    return g && g->enabled() ? g : nullptr;
}

// The largest preferred size of the object's enabled graphics.
float GraphicPreferred(const RectTransform& rt, int axis) {
    // Starting from zero makes a box without enabled graphics ask for nothing.
    float best = 0;
    ui::ForEach<Graphic>(rt.gameObject(), [&](Graphic* g) {
        if (!g->enabled()) return;
        Vec2 p = g->preferredSize();
        best = std::max(best, axis == 0 ? p.x : p.y);
    });
    return best;
}

}  // namespace

namespace LayoutUtility {

float GetMinSize(const RectTransform& rt, int axis) {
    if (const LayoutElement* e = Element(rt)) {
        float v = axis == 0 ? e->minWidth : e->minHeight;
        // Zero is a real override; a negative value falls through to the group.
        if (v >= 0) return v;
    }
    if (const LayoutGroup* g = Group(rt)) return g->minSize(axis);
    return 0;
}

float GetPreferredSize(const RectTransform& rt, int axis) {
    // The minimum is a floor for both results below: minWidth 100 with preferredWidth 80 gives
    // 100.
    float min = GetMinSize(rt, axis);
    if (const LayoutElement* e = Element(rt)) {
        float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        // An override here hides the graphics and the group altogether, even when they are larger.
        if (v >= 0) return std::max(min, v);
    }
    float p = GraphicPreferred(rt, axis);
    // The larger content wins: a graphic of 120 and a group of 90 give 120, provided the minimum
    // is no higher.
    if (const LayoutGroup* g = Group(rt)) p = std::max(p, g->preferredSize(axis));
    return std::max(min, p);
}

// Graphics have no say here: without an override or a group the box takes no share of spare space.
float GetFlexibleSize(const RectTransform& rt, int axis) {
    if (const LayoutElement* e = Element(rt)) {
        float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (v >= 0) return v;
    }
    if (const LayoutGroup* g = Group(rt)) return g->flexibleSize(axis);
    return 0;
}

void ApplyControllers(RectTransform& rt) {
    // The fitter goes before the group because SetLayout divides up the box's current size, which
    // the fitter may just have changed.
    if (const ContentSizeFitter* f = ui::Find<ContentSizeFitter>(rt.gameObject()); f && f->enabled()) {
        auto fit = [&](ContentSizeFitter::FitMode mode, int axis) {
            if (mode == ContentSizeFitter::FitMode::Unconstrained) return;
            float size = mode == ContentSizeFitter::FitMode::MinSize ? GetMinSize(rt, axis) : GetPreferredSize(rt, axis);
            rt.SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
        };
        // Width is fitted first, so a height that depends on the width is measured against the new
        // one.
        fit(f->horizontalFit, 0);
        fit(f->verticalFit, 1);
    }
    if (LayoutGroup* g = ui::Find<LayoutGroup>(rt.gameObject()); g && g->enabled()) g->SetLayout();
}

}  // namespace LayoutUtility

void ContentSizeFitter::ReadLayoutInputs(LayoutInputs& out) const {
    out.add(static_cast<int>(horizontalFit));
    out.add(static_cast<int>(verticalFit));
    const RectTransform* rt = ui::Find<RectTransform>(gameObject());
    if (!rt) return;
    // Must read the same sizes that ApplyControllers fits to, or a content change would go
    // unnoticed. An unconstrained axis adds nothing, since its content cannot affect the box.
    auto read = [&](FitMode mode, int axis) {
        if (mode == FitMode::MinSize) out.add(LayoutUtility::GetMinSize(*rt, axis));
        else if (mode == FitMode::PreferredSize) out.add(LayoutUtility::GetPreferredSize(*rt, axis));
    };
    read(horizontalFit, 0);
    read(verticalFit, 1);
}

void ContentSizeFitter::OnEnable() {
    // The cast holds because the callback is registered together with this very object.
    CanvasSystem::WatchController(*this, [](const Component& c, LayoutInputs& out) {
        static_cast<const ContentSizeFitter&>(c).ReadLayoutInputs(out);
    });
    CanvasSystem::MarkForLayout(gameObject());
}

void ContentSizeFitter::OnDisable() {
    // The scheduler keeps a plain pointer to the controller, so it has to be dropped here.
    CanvasSystem::UnwatchController(*this);
    CanvasSystem::MarkForLayout(gameObject());
}

static const bool layoutElementRegistered = [] {
    RegisterComponent<LayoutElement, Component>("LayoutElement", [](auto& t) {
        t.field("ignoreLayout", &LayoutElement::ignoreLayout);
        t.field("minWidth", &LayoutElement::minWidth);
        t.field("minHeight", &LayoutElement::minHeight);
        t.field("preferredWidth", &LayoutElement::preferredWidth);
        t.field("preferredHeight", &LayoutElement::preferredHeight);
        t.field("flexibleWidth", &LayoutElement::flexibleWidth);
        t.field("flexibleHeight", &LayoutElement::flexibleHeight);
    });
    RegisterEnum<ContentSizeFitter::FitMode>({{"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
                                              {"MinSize", ContentSizeFitter::FitMode::MinSize},
                                              {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}});
    RegisterComponent<ContentSizeFitter, Component>("ContentSizeFitter", [](auto& t) {
        t.field("horizontalFit", &ContentSizeFitter::horizontalFit);
        t.field("verticalFit", &ContentSizeFitter::verticalFit);
    });
    return true;
}();

}  // namespace engine

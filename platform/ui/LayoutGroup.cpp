/*
 * Places a box's children in a row or column. For each axis, childSizes gives a child's min,
 * preferred and flexible size, totals combines them into what the group itself asks for, and
 * setChildrenAlongAxis divides the actual box among the children. Both passes share childSizes, so
 * what is asked for and what is handed out agree. SetChildAlongAxis finally turns a top-left
 * offset into anchors, size and pivot position. ReadLayoutInputs reports the values this depends
 * on, so that the canvas can notice changes to plain fields.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutInputs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLookup.h"

namespace engine {

namespace {
float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
}  // namespace

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform().children()) {
        GameObject& g = t->gameObject();
        if (!g.activeSelf()) continue;
        RectTransform* rt = ui::Find<RectTransform>(g);
        if (!rt) continue;
        // A disabled layout element cannot opt its object out; the child is then arranged as
        // usual.
        if (LayoutElement* le = ui::Find<LayoutElement>(g); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::ReadLayoutInputs(LayoutInputs& out) const {
    out.add(padding.left);
    out.add(padding.right);
    out.add(padding.top);
    out.add(padding.bottom);
    out.add(static_cast<int>(childAlignment));
    // Adding the pointers in sibling order makes a child joining, leaving or moving among its
    // siblings show up as a change.
    for (const RectTransform* c : rectChildren()) out.add(c);
}

void LayoutGroup::OnEnable() {
    // ReadLayoutInputs is virtual, so this one callback also collects the settings and child sizes
    // of derived groups.
    CanvasSystem::WatchController(*this, [](const Component& c, LayoutInputs& out) {
        static_cast<const LayoutGroup&>(c).ReadLayoutInputs(out);
    });
    CanvasSystem::MarkForLayout(gameObject());
}

void LayoutGroup::OnDisable() {
    // Drops the scheduler's plain pointer to this group.
    CanvasSystem::UnwatchController(*this);
    CanvasSystem::MarkForLayout(gameObject());
}

float LayoutGroup::alignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    // The anchor values run row by row, three to a row, giving 0, 0.5 or 1. Value 5 is column 2
    // and row 1: 1 across and 0.5 down. The division by 3 must stay an integer one.
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::startOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    const RectTransform* rt = ui::Find<RectTransform>(gameObject());
    float available = rt ? Get(rt->rect().size(), axis) : 0;
    float surplus = available - required;
    // In a box 200 wide with padding 10 on both sides, content of 100 leaves a surplus of 80;
    // centred, it starts at 10 + 40 = 50. A negative surplus is shared the same way, so centred
    // content that is too large sticks out on both sides.
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * alignmentOnAxis(axis);
}

// Positions are measured from the top-left corner, growing right and down.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // Y grows upwards in anchor space, so (0, 1) is the top-left. With both anchors there,
    // sizeDelta is the child's actual size.
    Vec2 corner{0, 1};
    if (child.anchorMin() != corner) child.setAnchorMin(corner);
    if (child.anchorMax() != corner) child.setAnchorMax(corner);
    Vec2 sd = child.sizeDelta();
    Set(sd, axis, size);
    child.setSizeDelta(sd);
    Vec2 ap = child.anchoredPosition();
    float pivot = Get(child.pivot(), axis);
    // The position places the pivot, not the edge. With pos 10, size 40 and pivot 0.25, x is 10 +
    // 10 = 20. Y is negated and the pivot counts from the bottom, so y is -10 - 30 = -40.
    Set(ap, axis, axis == 0 ? pos + size * pivot : -pos - size * (1 - pivot));
    child.setAnchoredPosition(ap);
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::childSizes(const RectTransform& child,
                                                                                        int axis) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    ChildSizes s;
    if (!control) {
        // A child that is not controlled asks for exactly the size it has, and its layout
        // element's sizes are not consulted.
        s.min = s.preferred = Get(child.sizeDelta(), axis);
        s.flexible = 0;
    } else {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Applies to uncontrolled children too: their slot grows while they keep their own size inside
    // it.
    if (expand) s.flexible = std::max(s.flexible, 1.f);
    return s;
}

HorizontalOrVerticalLayoutGroup::Totals HorizontalOrVerticalLayoutGroup::totals(int axis) const {
    float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    bool acrossMain = vertical_ != (axis == 1);  // the axis the children are not lined up along
    Totals t{pad, pad, 0};
    auto children = rectChildren();
    for (RectTransform* c : children) {
        ChildSizes s = childSizes(*c, axis);
        if (acrossMain) {
            // Across the line the children overlap in extent, so the largest one decides instead
            // of the sum.
            t.min = std::max(s.min + pad, t.min);
            t.preferred = std::max(s.preferred + pad, t.preferred);
            t.flexible = std::max(s.flexible, t.flexible);
        } else {
            t.min += s.min + spacing;
            t.preferred += s.preferred + spacing;
            t.flexible += s.flexible;
        }
    }
    // The loop adds a gap after each child, so the last is taken back. Minimums 30 and 50 with
    // spacing 10 and padding 20 give 20 + 40 + 60 - 10 = 110. An empty group has no gap to remove
    // and stays at its padding.
    if (!acrossMain && !children.empty()) {
        t.min -= spacing;
        t.preferred -= spacing;
    }
    // Keeps preferred at or above min, which the interpolation in setChildrenAlongAxis relies on.
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

float HorizontalOrVerticalLayoutGroup::minSize(int axis) const { return totals(axis).min; }
float HorizontalOrVerticalLayoutGroup::preferredSize(int axis) const { return totals(axis).preferred; }
float HorizontalOrVerticalLayoutGroup::flexibleSize(int axis) const { return totals(axis).flexible; }

void HorizontalOrVerticalLayoutGroup::setChildrenAlongAxis(int axis) {
    const RectTransform* self = ui::Find<RectTransform>(gameObject());
    if (!self) return;
    float size = Get(self->rect().size(), axis);
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float align = alignmentOnAxis(axis);
    bool acrossMain = vertical_ != (axis == 1);
    float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    auto children = rectChildren();
    // Changes the order along the line; across it, children are placed independently and order
    // makes no difference.
    if (reverseArrangement) std::reverse(children.begin(), children.end());

    if (acrossMain) {
        float inner = size - pad;
        for (RectTransform* c : children) {
            ChildSizes s = childSizes(*c, axis);
            // A flexible child may fill the padded space, others stop at their preferred size.
            // With 80 inside the padding, min 30 and preferred 50, the slot is 50, or 80 if
            // flexible. With 20 inside, it is 30 and overflows.
            float hi = s.flexible > 0 ? size : s.preferred;
            float required = inner < s.min ? s.min : (inner > hi ? hi : inner);
            float start = startOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*c, axis, start, required);
            } else {
                float own = Get(c->sizeDelta(), axis);
                // The child keeps its size and is aligned within its slot.
                SetChildAlongAxis(*c, axis, start + (required - own) * align, own);
            }
        }
        return;
    }

    Totals t = totals(axis);
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float perFlexible = 0;
    float surplus = size - t.preferred;
    if (surplus > 0) {
        // With no flexible child to absorb the surplus, the whole line shifts by the alignment.
        // Padding is subtracted because startOffset adds it again.
        if (t.flexible == 0) pos = startOffset(axis, t.preferred - pad);
        else perFlexible = surplus / t.flexible;
    }
    float minToPreferred = 0;
    // Tells how far the box lets children grow from min to preferred: min 100, preferred 200 and
    // size 150 give 0.5. Equal totals are skipped to avoid dividing by zero. Below the minimum it
    // stays 0, so children keep their minimums and run past the box.
    if (t.min != t.preferred) minToPreferred = Mathf::Clamp01((size - t.min) / (t.preferred - t.min));
    for (RectTransform* c : children) {
        ChildSizes s = childSizes(*c, axis);
        float childSize = Mathf::LerpUnclamped(s.min, s.preferred, minToPreferred) + s.flexible * perFlexible;
        if (control) {
            SetChildAlongAxis(*c, axis, pos, childSize);
        } else {
            float own = Get(c->sizeDelta(), axis);
            SetChildAlongAxis(*c, axis, pos + (childSize - own) * align, own);
        }
        // Advances by the slot, not by the child's own size, so uncontrolled children are still
        // spaced by what they were allotted.
        pos += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::ReadLayoutInputs(LayoutInputs& out) const {
    LayoutGroup::ReadLayoutInputs(out);
    out.add(spacing);
    out.add(vertical_);
    out.add(childForceExpandWidth);
    out.add(childForceExpandHeight);
    out.add(childControlWidth);
    out.add(childControlHeight);
    out.add(reverseArrangement);
    auto children = rectChildren();
    for (int axis = 0; axis < 2; ++axis)
        for (const RectTransform* c : children) {
            // Reading the resulting sizes catches changes in a child's layout element, graphics or
            // nested group without knowing which of them changed.
            ChildSizes s = childSizes(*c, axis);
            out.add(s.min);
            out.add(s.preferred);
            out.add(s.flexible);
        }
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    // Widths are set first, so a controlled child whose height depends on its width is measured at
    // its new width.
    setChildrenAlongAxis(0);
    setChildrenAlongAxis(1);
}

static const bool layoutGroupRegistered = [] {
    RegisterRecord<RectOffset>("RectOffset", [](auto& t) {
        t.field("left", &RectOffset::left);
        t.field("right", &RectOffset::right);
        t.field("top", &RectOffset::top);
        t.field("bottom", &RectOffset::bottom);
    });
    RegisterComponent<LayoutGroup, Component>("LayoutGroup", [](auto& t) {
        t.field("padding", &LayoutGroup::padding);
        t.field("childAlignment", &LayoutGroup::childAlignment);
    });
    // The direction is not a registered field; the constructors of the row and column types fix
    // it.
    RegisterComponent<HorizontalOrVerticalLayoutGroup, LayoutGroup>("HorizontalOrVerticalLayoutGroup", [](auto& t) {
        t.field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
        t.field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
        t.field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
        t.field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
        t.field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
        t.field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
    });
    RegisterComponent<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup>("HorizontalLayoutGroup");
    RegisterComponent<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup>("VerticalLayoutGroup");
    return true;
}();

}  // namespace engine

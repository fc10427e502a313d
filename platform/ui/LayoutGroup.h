#pragma once
// Arranges the active children of a box in a row or a column, in sibling order, inside padding.
// Children are pinned to the top-left corner of the box and placed by their pivots; with child size
// control a child's size comes from its min/preferred/flexible sizes, otherwise it keeps its own.
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/ui/Rect.h"

namespace engine {

class LayoutInputs;
class RectTransform;

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Children that take part: active, and not ignoring layout.
    std::vector<RectTransform*> rectChildren() const;
    virtual float minSize(int /*axis*/) const { return 0; }
    virtual float preferredSize(int /*axis*/) const { return 0; }
    virtual float flexibleSize(int /*axis*/) const { return 0; }
    // Sizes and places the children now.
    virtual void SetLayout() {}
    // What SetLayout and the sizes read: settings, and which children take part with their sizes.
    virtual void ReadLayoutInputs(LayoutInputs& out) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    float alignmentOnAxis(int axis) const;
    float startOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool reverseArrangement = false;

    bool isVertical() const { return vertical_; }
    float minSize(int axis) const override;
    float preferredSize(int axis) const override;
    float flexibleSize(int axis) const override;
    void SetLayout() override;
    void ReadLayoutInputs(LayoutInputs& out) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    struct ChildSizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    Totals totals(int axis) const;
    ChildSizes childSizes(const RectTransform& child, int axis) const;
    void setChildrenAlongAxis(int axis);
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine

#pragma once
// Overrides the sizes layout groups and fitters take for one object (-1: not overridden).
#include "platform/runtime/Component.h"

namespace engine {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

class LayoutInputs;
class RectTransform;

// Sizes its own box to its content (a layout group's or graphic's preferred size).
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // The modes and the content sizes they fit to.
    void ReadLayoutInputs(LayoutInputs& out) const;

    void OnEnable() override;
    void OnDisable() override;
};

// The sizes a box asks of layout, from its layout element, layout group and graphics.
namespace LayoutUtility {
float GetMinSize(const RectTransform& rt, int axis);
float GetPreferredSize(const RectTransform& rt, int axis);
float GetFlexibleSize(const RectTransform& rt, int axis);
// Runs the fitter and the layout group of one box (the canvas layout pass calls it top-down).
void ApplyControllers(RectTransform& rt);
}  // namespace LayoutUtility

}  // namespace engine

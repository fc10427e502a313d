/*
 * Ties a drawable component to its rectangle and canvas, and registers its color and raycast flag
 * for serialization.
 */
#include "platform/ui/Graphic.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UiLookup.h"

namespace engine {

RectTransform& Graphic::rectTransform() const { return RectTransform::Ensure(gameObject()); }

Canvas* Graphic::canvas() const { return ui::FindInParents<Canvas>(gameObject()); }

// The whole rectangle counts as hit, whatever the color or alpha.
bool Graphic::Raycast(Vec2 screenPoint, Camera* eventCamera) const {
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
}

// The draw walk passes over objects without a RectTransform, so one is ensured from the start.
void Graphic::Awake() { RectTransform::Ensure(gameObject()); }

static const bool graphicRegistered = RegisterComponent<Graphic, Component>("Graphic", [](auto& t) {
    t.field("color", &Graphic::color);
    t.field("raycastTarget", &Graphic::raycastTarget);
});

}  // namespace engine

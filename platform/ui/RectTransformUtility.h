#pragma once
// Conversions between screen points and UI boxes. `camera` is the canvas's event camera: none for
// screen-space canvases (whose world units are screen pixels), the viewing camera for world space.
// The box functions ignore a camera given for a screen-space box; WorldToScreenPoint cannot tell, so
// pass no camera for points of screen-space canvases there.
#include "platform/math/Vec.h"

namespace engine {

class Camera;
class RectTransform;
struct Ray;

class RectTransformUtility {
public:
    static Ray ScreenPointToRay(Camera* camera, Vec2 screenPoint);
    // The point of the box's plane under a screen point.
    static bool ScreenPointToWorldPointInRectangle(RectTransform& rect, Vec2 screenPoint, Camera* camera, Vec3& worldPoint);
    // The same in the box's local space (pivot at the origin).
    static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vec2 screenPoint, Camera* camera, Vec2& localPoint);
    static bool RectangleContainsScreenPoint(RectTransform& rect, Vec2 screenPoint, Camera* camera);
    static Vec2 WorldToScreenPoint(Camera* camera, Vec3 worldPoint);
};

}  // namespace engine

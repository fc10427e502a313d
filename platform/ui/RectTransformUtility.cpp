/*
 * Maps screen points onto UI boxes by casting a ray at the box's plane, then taking the hit into
 * the box's local space. The box functions build on each other: the containment test uses the
 * local point, which uses the world point. They all pass through CameraFor, which decides whether
 * the caller's camera applies.
 */
#include "platform/ui/RectTransformUtility.h"

#include "platform/camera/Camera.h"
#include "platform/math/Ray.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
// Boxes of screen-space canvases (camera-space ones included) live in pixels: a camera passed
// for them, as callers of camera-space canvases habitually do, is not wanted.
Camera* CameraFor(RectTransform& rect, Camera* camera) {
    // The camera is dropped only when a root canvas is found and is not in world space; a box
    // outside any canvas keeps the camera it was given.
    if (!camera) return nullptr;
    Canvas* c = rect.canvas();
    Canvas* root = c ? c->rootCanvas() : nullptr;
    return root && root->renderMode != RenderMode::WorldSpace ? nullptr : camera;
}
}  // namespace

Ray RectTransformUtility::ScreenPointToRay(Camera* camera, Vec2 screenPoint) {
    if (camera) return camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    // Screen-space canvases: look into the screen from in front of every box.
    return Ray({screenPoint.x, screenPoint.y, -10000.f}, Vec3::forward());
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform& rect, Vec2 screenPoint, Camera* camera,
                                                              Vec3& worldPoint) {
    Ray ray = ScreenPointToRay(CameraFor(rect, camera), screenPoint);
    // The plane passes through the pivot and turns with the box, so tilted boxes work too. For an
    // unrotated screen-space box at z 0, the screen point (300, 200) hits at (300, 200, 0).
    Plane plane(rect.transform().rotation() * Vec3::back(), rect.transform().position());
    float enter = 0;
    // On a miss the output is left untouched, so callers must check the result before reading it.
    if (!plane.Raycast(ray, enter)) return false;
    worldPoint = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect, Vec2 screenPoint, Camera* camera,
                                                              Vec2& localPoint) {
    Vec3 w;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, w)) return false;
    Vec3 l = rect.transform().InverseTransformPoint(w);
    // The hit lies in the box's own plane, where local z is zero up to rounding, so dropping it
    // loses nothing.
    localPoint = {l.x, l.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, Vec2 screenPoint, Camera* camera) {
    Vec2 local;
    // The local point is read only after the conversion succeeded. It is measured from the pivot,
    // as rect() is, so the two can be compared directly.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

Vec2 RectTransformUtility::WorldToScreenPoint(Camera* camera, Vec3 worldPoint) {
    if (!camera) return {worldPoint.x, worldPoint.y};
    Vec3 s = camera->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

}  // namespace engine

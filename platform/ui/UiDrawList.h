#pragma once
// What the canvases show this frame, bottom to top: the renderer draws these and never walks the
// scene itself. Pointers are valid until objects are next destroyed (the end of the frame).
#include <array>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vec.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Rect.h"

namespace engine {

class Camera;
class Graphic;
class RectTransform;

struct UiDrawItem {
    Graphic* graphic = nullptr;  // an Image, a Text or another graphic: the renderer reads its fields
    RectTransform* rectTransform = nullptr;
    Canvas* canvas = nullptr;  // the root canvas
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Camera* camera = nullptr;  // the camera a world-space canvas is seen through
    int sortingOrder = 0;
    int depth = 0;
    // Corners bottom-left, top-left, top-right, bottom-right. Screen corners are pixels (origin
    // bottom left); world corners equal them for screen-space canvases.
    std::array<Vec3, 4> worldCorners{};
    std::array<Vec2, 4> screenCorners{};
    Rect screenRect;
    // The graphic's colour times its renderer colour, the selectable tint and the groups' alpha.
    Color color;
    bool clipped = false;
    Rect clipRect;  // screen pixels, when clipped
    // Pointer hits: a raycast target on a canvas with a raycaster, not switched off by a group.
    bool raycastable = false;
    bool interactable = true;
};

using UiDrawList = std::vector<UiDrawItem>;

}  // namespace engine

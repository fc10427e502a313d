#pragma once
// A level sheet under everything else that fills the whole view (the storey seen below a floor) shows
// one colour in every pixel: it is lit per vertex with its normal straight up, so nothing varies across
// it. The world renderer clears the view to that colour instead of drawing it, which gives the same
// picture without rasterizing and depth-testing every pixel of the view once more under the floor.
#include "platform/math/Color.h"
#include "platform/render/Mat4.h"

namespace engine::render {

struct ViewPose;

// The light the world's shader gives a surface facing `normal` (unit length).
float LightFacing(Vec3 normal);

// Whether the unit plane (x and z in [-0.5, 0.5], facing +Y) placed by `model` lies level and covers
// every pixel of the view within its clip range, seen from above.
bool SheetFillsView(const Mat4& model, const ViewPose& view, float aspect);

}  // namespace engine::render

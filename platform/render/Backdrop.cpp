#include "platform/render/Backdrop.h"

#include <algorithm>
#include <cmath>

#include "platform/render/WorldRenderer.h"

namespace engine::render {

float LightFacing(Vec3 normal) {
    // kVs's light: ambient plus diffuse from one direction.
    return 0.45f + 0.55f * std::max(Vec3::Dot(normal, Vec3{0.2822f, 0.8064f, -0.3629f}), 0.f);
}

bool SheetFillsView(const Mat4& model, const ViewPose& view, float aspect) {
    const Vec3 x{model.at(0, 0), model.at(1, 0), model.at(2, 0)}, z{model.at(0, 2), model.at(1, 2), model.at(2, 2)};
    const Vec3 centre{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
    const float xx = x.sqrMagnitude(), zz = z.sqrMagnitude();
    constexpr float kLevel = 1e-4f;
    if (xx <= 0 || zz <= 0 || std::fabs(x.y) > kLevel * std::sqrt(xx) || std::fabs(z.y) > kLevel * std::sqrt(zz)) return false;
    if (model.at(1, 1) <= 0 || view.position.y <= centre.y) return false;  // facing up, seen from above
    const Vec3 forward = view.rotation * Vec3::forward(), right = view.rotation * Vec3::right(), up = view.rotation * Vec3::up();
    const float halfH = view.orthographic ? view.orthographicSize : std::tan(view.fieldOfView * kDeg2Rad * 0.5f);
    // The view's four corner rays (each a unit step along the view per unit of t): the sheet's part in
    // view is the convex quadrilateral their hits span, and its depth is least and greatest at a corner,
    // so the sheet fills the view when every corner hits it within the clip range.
    for (float sx : {-1.f, 1.f})
        for (float sy : {-1.f, 1.f}) {
            const Vec3 side = right * (sx * halfH * aspect) + up * (sy * halfH);
            const Vec3 origin = view.orthographic ? view.position + side : view.position;
            const Vec3 dir = view.orthographic ? forward : forward + side;
            if (dir.y >= 0) return false;
            const float t = (centre.y - origin.y) / dir.y;
            if (t < view.nearClip || t > view.farClip) return false;
            const Vec3 local = origin + dir * t - centre;
            if (std::fabs(Vec3::Dot(local, x)) > 0.5f * xx || std::fabs(Vec3::Dot(local, z)) > 0.5f * zz) return false;
        }
    return true;
}

}  // namespace engine::render

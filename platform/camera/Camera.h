#pragma once
// A view of the world: perspective (vertical field of view) or orthographic, looking along its
// Transform's forward (+Z), with the screen's aspect unless one is set. Screen points are pixels,
// origin bottom left; viewport points run 0..1; the z of both is the depth along the view.
#include <vector>

#include "platform/math/Ray.h"
#include "platform/math/Color.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Layers.h"

namespace engine {

class Camera : public Component {
public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;
    // Cameras draw in ascending depth: an overlay camera has a higher depth than the main one.
    float depth = 0;
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{49.f / 255.f, 77.f / 255.f, 121.f / 255.f, 0};
    int cullingMask = LayerMask::Everything;

    // Width over height: the screen's, or the value set until ResetAspect.
    float aspect() const;
    void setAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = -1; }
    int pixelWidth() const;
    int pixelHeight() const;

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    // From the near plane through the point (perspective), or straight ahead (orthographic).
    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ViewportPointToRay(Vec3 viewport) const;

    // The first enabled camera tagged "MainCamera" of the current world, or none.
    static Camera* main();
    // Enabled cameras in ascending depth.
    static std::vector<Camera*> allCameras();

    void OnEnable() override;
    void OnDisable() override;

private:
    float aspect_ = -1;
};

}  // namespace engine

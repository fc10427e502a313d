#pragma once
// Moves an interface element along an authored path, looping, scaled from the path's reference
// resolution to the screen by the canvas scaler's width-or-height match.
#include <vector>

#include "platform/math/BezierPath.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

class BezierFollower2D : public engine::Component {
public:
    std::vector<engine::Vec3> _pathPoints;  // the path's control points, authored
    bool _closedPath = true;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::CanvasScaler> _canvasScaler;
    float _frequency = 0.1f;
    float _time = 0;
    float _scale = 1;

    void Awake() override;
    void Update() override;

private:
    engine::BezierPath _path;
};

#pragma once
// A money text that rises from a world point over the overlay canvas and fades: "+12,345" with the money
// icon for earnings, or a coloured message without the icon (the not-enough-money warning). Made from an
// interface template per text; it destroys itself when its animation ends or when it is disabled.
#include <string>

#include "items/ResourceConfig.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"

namespace engine {
class Camera;
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class FloatingMoney : public engine::Component {
public:
    // Authored with the template.
    engine::Ref<engine::Text> _moneyText;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    ResourceConfigPtr _resource;  // the money item, whose icon is shown
    float _animDuration = 1;
    float _floatDistance = 1;  // world units
    float _scaleFactor = 1;
    engine::AnimationCurve _scaleCurve;  // over normalized time 0..1
    engine::AnimationCurve _alphaCurve;
    engine::AnimationCurve _floatCurve;
    // Canvas units from the canvas's top edge that the text stays below; 0 lets it rise anywhere.
    float _topMargin = 0;

    void StartFloating(int amount, engine::Vec3 position, engine::Camera* camera, engine::Canvas* canvas);
    void StartFloating(const std::string& message, engine::Color color, engine::Vec3 position, engine::Camera* camera,
                       engine::Canvas* canvas);

    void OnDisable() override;

    // Run-time views.
    float elapsed() const { return _elapsed; }
    engine::Vec2 canvasReference() const { return _canvasReference; }

private:
    void SetUp(engine::Vec3 position, engine::Camera* camera, engine::Canvas* canvas);
    engine::Routine Float();
    engine::Vec2 BelowTopBar(engine::Vec2 anchored) const;

    engine::Ref<engine::Camera> _camera;
    engine::Vec3 _position{};
    engine::Vec2 _canvasReference{};
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::RoutineHandle _floatingRoutine;
    float _elapsed = 0;
};

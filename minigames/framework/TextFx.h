#pragma once
// A floating text: each showing clones the authored text under the "UICanvas" object, moves it from
// a start point (or a world object's screen point) to an end point, optionally hopping, fading and
// scaling, and destroys the clone when the move is over. Showings may overlap.
#include <string>

#include "platform/anim/AnimationCurve.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/ui/Text.h"

class TextFx : public engine::Component {
public:
    bool startAtMesh = false;
    engine::Ref<engine::GameObject> meshToStart;
    engine::Vec2 startPoint{};
    bool useEndPoint = false;
    engine::Vec2 endPoint{};
    float effectHorizontalMagnitude = 0;
    float effectVerticalMagnitude = 0;
    float waitAtStart = 0;
    float effectDuration = 1;
    engine::AnimationCurve moveEasing;  // no keys: the default ease
    bool isJumping = false;
    int jumpCount = 1;
    engine::AnimationCurve jumpEasing;
    bool isFading = false;
    float fadeDuration = 1;
    float fadeStart = 0;
    float fadeEnd = 1;
    bool isScaling = false;
    float scaleDuration = 1;
    float scaleStart = 0;
    float scaleEnd = 1;
    engine::AnimationCurve scaleEasing;
    engine::Ref<engine::Text> effectedText;
    bool testFx = false;
    bool deActivateOnFinish = true;  // authored, not read
    bool killLastFx = false;         // authored, not read
    engine::Vec2 _startPos{};
    engine::Vec2 _endPos{};

    void OverrideText(const std::string& newText);
    void PlayEffect();
    engine::Routine ApplyEffect();

    void Update() override;

private:
    // The clone placed at its start, and its motion; kept apart from the routine's body.
    engine::Ref<engine::GameObject> BeginShowing();
    void MoveShowing(engine::GameObject* clone);
};

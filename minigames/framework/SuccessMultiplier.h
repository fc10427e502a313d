#pragma once
// The quit panel's swinging needle. Each zone of `angles` (upper bounds, in order) has its multiplier;
// the comparison is on the signed angle, so the whole half of the swing below 0 (the needle turned
// clockwise, to the right) falls in the first zone. The last angle is also the swing's amplitude.
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Transform.h"

class SuccessMultiplier : public engine::Component {
public:
    engine::Ref<engine::Transform> handle;
    std::vector<float> angles{16, 52, 90};
    std::vector<float> multiplications{5, 3, 2};
    float frequency = 0.5f;  // full back-and-forth cycles per second
    float _currentAngle = 0;
    bool _isRotating = false;
    float _totalTime = 0;

    void StartRotation() { _isRotating = true; }
    // Freezes the needle where it is; the swing resumes from the same time.
    void StopRotation() { _isRotating = false; }
    float GetMultiplication() const;
    float GetCurrentAngle() const { return _currentAngle; }
    // Puts the needle at `degrees` (positive turns it counter-clockwise, to the left).
    void SetAngle(float degrees);

    void Update() override;
};

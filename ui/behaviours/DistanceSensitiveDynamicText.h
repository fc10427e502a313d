#pragma once
// A world-space label that faces the camera and pops up while the player is near (under 5 units), and
// shrinks away when the player walks off.
#include "platform/runtime/Component.h"

class DistanceSensitiveDynamicText : public engine::Component {
public:
    static constexpr float kNearDistance = 5;
    bool isVisible = false;

    static bool IsNear(float distance) { return distance < kNearDistance; }

    void Start() override;
    void Update() override;

private:
    bool PlayerNear() const;
    void FaceCamera();
    void Show();
    void Hide();
};

#pragma once
// One thrown ball: how it met the hoop decides a clean basket, a rim basket or a miss, once.
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

namespace engine {
class Rigidbody2D;
}

class Ball : public engine::Component {
public:
    engine::Ref<engine::Rigidbody2D> rigidBody;
    bool _isCollided = false;  // touched the hoop or the rim
    bool _isBasket = false;
    bool _isMissed = false;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& c) override;

private:
    bool Falling() const;
    void Miss();
};

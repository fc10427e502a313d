#pragma once
// The solid rim of a floor's walkable ground: at Awake it puts four walls just outside the bounds of the
// ground's solid box collider, so the player's capsule stops at the edge instead of walking off, and draws
// each as a low kerb on the ground's border. The walls follow the collider, which is the ground's true
// extent, so a resized ground keeps its edges without authoring them again.
#include "platform/math/Color.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"

namespace engine {
class BoxCollider;
}

class GroundEdges : public engine::Component {
public:
    void Awake() override;

    // The ground's walkable box on the floor plane: x and z bounds in world units.
    struct Extent {
        float minX = 0, maxX = 0, minZ = 0, maxZ = 0, top = 0;
    };
    // The extent of the ground's solid box collider; false when the object has none.
    bool GroundExtent(Extent& out) const;
    int WallCount() const { return _walls; }

    float _wallHeight = 3.f;     // taller than any character
    float _wallThickness = 1.f;  // thicker than a frame's step at full speed
    float _rimHeight = 0.12f;
    float _rimWidth = 0.25f;
    engine::Color _rimColor = engine::Color{0.42f, 0.36f, 0.3f, 1.f};

private:
    const engine::BoxCollider* SolidBox() const;
    void AddWall(const char* name, engine::Vec3 center, engine::Vec3 size, engine::Vec3 rimCenter, engine::Vec3 rimSize);

    int _walls = 0;
};

/*
 * Builds four box walls around the ground's solid collider when the object awakes, each with a
 * visible kerb. GroundExtent supplies the world bounds, Awake works out each wall and kerb from
 * them, and AddWall creates the objects. The sizes are read once, so later changes to the fields
 * or the collider do not move the walls.
 */
#include "core/floors/GroundEdges.h"

#include "platform/graphics/Shape.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
const bool groundEdgesRegistered = RegisterComponent<GroundEdges, Component>("GroundEdges", [](auto& t) {
    t.field("_wallHeight", &GroundEdges::_wallHeight);
    t.field("_wallThickness", &GroundEdges::_wallThickness);
    t.field("_rimHeight", &GroundEdges::_rimHeight);
    t.field("_rimWidth", &GroundEdges::_rimWidth);
    t.field("_rimColor", &GroundEdges::_rimColor);
});
}  // namespace

// Triggers are passed over; with several solid boxes the first one found counts.
const BoxCollider* GroundEdges::SolidBox() const {
    for (BoxCollider* box : gameObject().GetComponents<BoxCollider>())
        if (!box->isTrigger()) return box;
    return nullptr;
}

// On false, out is left untouched.
bool GroundEdges::GroundExtent(Extent& out) const {
    const BoxCollider* box = SolidBox();
    if (!box) return false;
    const Bounds b = box->bounds();
    out = {b.min().x, b.max().x, b.min().z, b.max().z, b.max().y};
    return true;
}

void GroundEdges::Awake() {
    Extent e;
    if (!GroundExtent(e)) {
        Log::Warning("[FLOORS] " + gameObject().name() + " has no solid box collider to put edges round");
        return;
    }
    // Example with thickness 1, height 3 and a ground of x -10 to 10, z -5 to 5, top 0: the north
    // wall is 22 long, centred at y 1.5 and z 5.5, so its inner face lies exactly at z 5. With a
    // rim width of 0.25, rimIn is 0.625, which puts the kerb's centre at z 4.875 and its outer
    // side flush with that face.
    const float t = _wallThickness, h = _wallHeight;
    const float midX = (e.minX + e.maxX) * 0.5f, midZ = (e.minZ + e.maxZ) * 0.5f;
    // Long walls run past the corners by their thickness so the corners are closed.
    const float lenX = e.maxX - e.minX + 2 * t, lenZ = e.maxZ - e.minZ + 2 * t;
    const float y = e.top + h * 0.5f;
    // Each wall stands outside the ground; its kerb lies on the ground's border, inside the wall's face.
    const float rimY = e.top + _rimHeight * 0.5f, rimIn = (t + _rimWidth) * 0.5f;
    // The kerb drops the two thicknesses added to the wall, so it is as long as the ground's side.
    AddWall("Edge_North", {midX, y, e.maxZ + t * 0.5f}, {lenX, h, t}, {midX, rimY, e.maxZ + t * 0.5f - rimIn},
            {lenX - 2 * t, _rimHeight, _rimWidth});
    AddWall("Edge_South", {midX, y, e.minZ - t * 0.5f}, {lenX, h, t}, {midX, rimY, e.minZ - t * 0.5f + rimIn},
            {lenX - 2 * t, _rimHeight, _rimWidth});
    AddWall("Edge_East", {e.maxX + t * 0.5f, y, midZ}, {t, h, lenZ}, {e.maxX + t * 0.5f - rimIn, rimY, midZ},
            {_rimWidth, _rimHeight, lenZ - 2 * t});
    AddWall("Edge_West", {e.minX - t * 0.5f, y, midZ}, {t, h, lenZ}, {e.minX - t * 0.5f + rimIn, rimY, midZ},
            {_rimWidth, _rimHeight, lenZ - 2 * t});
}

// The wall object sits at the wall's centre; the kerb is drawn relative to it.
void GroundEdges::AddWall(const char* name, Vec3 center, Vec3 size, Vec3 rimCenter, Vec3 rimSize) {
    GameObject* wall = world().CreateObject(name, &transform());
    wall->transform().setPosition(center);
    auto* box = wall->AddComponent<BoxCollider>();
    box->setSize(size);
    auto* rim = wall->AddComponent<Shape>();
    rim->kind = ShapeKind::Box;
    rim->size = rimSize;
    // Both centres come in as world positions, so the difference is the kerb's offset from the
    // wall, such as -0.625 on z for the north wall above.
    rim->center = rimCenter - center;
    rim->color = _rimColor;
    ++_walls;
}

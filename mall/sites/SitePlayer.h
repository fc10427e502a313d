#pragma once
// How a construction site tells the player apart and asks whether it is walking: the player is the
// object carrying the player's controller (IPlayerCarrier), or the game manager's player object.
// Walking is what its movement system reports (the player's velocity when it has none).
namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace site_player {
// The player's object behind a collider that touched a site, or none.
engine::GameObject* PlayerOf(engine::Collider& other);
// Whether the player's movement reports walking this frame.
bool IsMoving(const engine::GameObject& player);
}  // namespace site_player

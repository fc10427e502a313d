// Temporary while the camera platform is not on main.
#include "core/gamemanager/GameManager.h"
using namespace engine;
engine::Camera* GameManager::OverlayCamera() const { return nullptr; }
engine::Camera* GameManager::MainCamera() const { return nullptr; }
engine::FramingTransposer* GameManager::PlayerCamTransposer() const { return nullptr; }
Transform* GameManager::CameraFollowTarget() const { return nullptr; }
void GameManager::SetCameraFollowTarget(Transform*) {}
bool GameManager::CameraFollowPoint(Vec3&) const { return false; }
float GameManager::CameraDistance() const { return 0; }
void GameManager::SetCameraDistance(float) {}
void GameManager::CameraCheckout(Vec3, float, std::optional<float>, std::optional<float>, std::function<void()>, std::function<void()>) {}
void GameManager::CameraCheckout(Transform&, float, std::optional<float>, std::optional<float>, std::function<void()>, std::function<void()>) {}
Routine GameManager::FollowTransform(Ref<Transform>, Ref<Transform>, float, float, std::function<void()>, std::function<void()>) { co_return; }
Routine GameManager::CameraVisits() { co_return; }

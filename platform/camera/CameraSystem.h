#pragma once
// The cameras of one world and the follow rigs that move them after LateUpdate.
#include <vector>

#include "platform/runtime/WorldSystem.h"

namespace engine {

class Camera;
class CameraBrain;
class VirtualCamera;

class CameraSystem : public WorldSystem {
public:
    explicit CameraSystem(World& world) : WorldSystem(world) {}

    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(CameraBrain& b);
    void Remove(CameraBrain& b);
    void Add(VirtualCamera& v);
    void Remove(VirtualCamera& v);

    // Enabled, in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<VirtualCamera*>& virtualCameras() const { return virtualCameras_; }
    // A counter stamped on each virtual camera as it is enabled: the newest wins priority ties.
    int nextActivation() { return ++activations_; }

    void OnLateUpdate() override;

private:
    std::vector<Camera*> cameras_;
    std::vector<CameraBrain*> brains_;
    std::vector<VirtualCamera*> virtualCameras_;
    int activations_ = 0;
};

}  // namespace engine

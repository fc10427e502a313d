#pragma once
// A per-world service (physics, navigation, tweens, input, audio...) with hooks at fixed points of the frame.
namespace engine {

class GameObject;
class World;

class WorldSystem {
public:
    explicit WorldSystem(World& world) : world_(world) {}
    virtual ~WorldSystem() = default;
    World& world() const { return world_; }

    virtual void OnFixedStep(float /*dt*/) {}      // after every FixedUpdate pass
    virtual void OnPreUpdate() {}                   // before Update (input)
    virtual void OnPostUpdate() {}                  // after Update and routines (tweens, animation)
    virtual void OnLateUpdate() {}                  // after LateUpdate (cameras)
    virtual void OnEndOfFrame() {}                  // after end-of-frame routines, before destroys
    virtual void OnFrameDone() {}                   // last: after the frame's destroys and scene loads
    virtual void OnObjectDestroyed(GameObject& /*go*/) {}

private:
    World& world_;
};

}  // namespace engine

#pragma once
// Components carry behaviour. The world calls the lifecycle in the engine's order:
// Awake (at creation, once the object is active), OnEnable, Start (before the first Update),
// Update / FixedUpdate / LateUpdate, OnDisable, OnDestroy.
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collider2D;
struct Collision;
struct Collision2D;
class World;
class TypeInfo;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle, overridden by behaviours.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // Contacts, raised by the physics systems.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*c*/) {}
    virtual void OnCollisionExit(const Collision& /*c*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*c*/) {}

    // Component lookups on the owner, shortcuts for gameObject().GetComponent...
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Routines are owned by this component: stopped with it, and when its object goes inactive; disabling only
    // the component leaves them running, as in the usual engine (OnDisable stops them where the game wants it).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    // Delayed calls in game time; repeating ones until cancelled.
    void Invoke(float delay, std::function<void()> fn);
    void InvokeRepeating(float delay, float rate, std::function<void()> fn);
    void CancelInvoke();
    bool IsInvoking() const;

    // Subscribes to an event for the lifetime of this component: the handler is cut when it is destroyed.
    template <class... Args, class F>
    Connection Listen(Event<Args...>& ev, F&& fn) {
        auto c = ev.AddOwned(this, std::function<void(Args...)>(std::forward<F>(fn)));
        connections_.push_back(c);
        return c;
    }

    // The registered type of this component (for generic loading and cloning).
    const TypeInfo* typeInfo() const { return typeInfo_; }

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    unsigned char frameCalls_ = 7;          // the FrameCalls its type overrides (all when unknown)
    int frameSlots_[3] = {-1, -1, -1};     // index in the world's list of each frame call, -1 when not in it
    std::vector<Connection> connections_;
};

}  // namespace engine

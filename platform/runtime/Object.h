#pragma once
// Base of everything that lives in a world (game objects, components) or in the resource cache (assets).
// A Ref<T> reads as null once its target has been destroyed, so stale references are safe to test.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Shared with every Ref to an object; cleared when the object dies.
struct LifeToken {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    virtual void setName(std::string n) { name_ = std::move(n); }
    uint64_t instanceId() const { return id_; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
    // True once Destroy was called on it or on an object above it (the object itself goes at the end of the
    // frame, with whatever is under the destroyed object then).
    bool destroyRequested() const { return destroyRequested_; }

protected:
    void markDestroyRequested() { destroyRequested_ = true; }
    void killLifeToken() { life_->object = nullptr; }
    friend class World;

private:
    std::string name_;
    uint64_t id_;
    bool destroyRequested_ = false;
    bool destroyTarget_ = false;  // Destroy was called on this object itself, not only above it
    std::shared_ptr<LifeToken> life_;
};

// Weak reference to an Object (or subclass). Compares equal to nullptr once the target is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : token_(o.token()), ptr_(o.raw()) {}

    void reset(T* p = nullptr) {
        ptr_ = p;
        if (p) token_ = static_cast<const Object*>(p)->lifeToken();
        else token_.reset();
    }
    T* get() const { return (token_ && token_->object) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    // Internals for converting constructors.
    const std::shared_ptr<LifeToken>& token() const { return token_; }
    T* raw() const { return ptr_; }

private:
    std::shared_ptr<LifeToken> token_;
    T* ptr_ = nullptr;
};

template <class T>
Ref<T> MakeRef(T* p) { return Ref<T>(p); }

}  // namespace engine

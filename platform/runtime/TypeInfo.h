#pragma once
// Runtime type records: how to create a component or asset by name and which authored fields it has.
// Field binding lives in Serialize.h; this header stays light so GameObject.h can use it.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;
class Asset;
struct LoadContext;
struct CloneContext;

class FieldBase {
public:
    explicit FieldBase(std::string n) : name(std::move(n)) {}
    virtual ~FieldBase() = default;
    virtual void read(void* obj, const nlohmann::json& value, LoadContext& ctx) const = 0;
    virtual void write(const void* obj, nlohmann::ordered_json& out) const = 0;
    virtual void copy(const void* src, void* dst, CloneContext& ctx) const = 0;
    std::string name;
};

enum class TypeKind { Component, Asset, Record };

// The per-frame calls a component type overrides: the world lists a component only for those, so the
// many types that never update (transforms, shapes, colliders, boxes) cost nothing per frame.
enum FrameCall : unsigned char { UpdateCall = 1, FixedUpdateCall = 2, LateUpdateCall = 4, AllFrameCalls = 7 };

namespace detail {
// True only when T provably inherits Component's empty body; an override out of reach (private,
// protected) counts as one.
template <class T>
constexpr bool inheritsUpdate = requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; };
template <class T>
constexpr bool inheritsFixedUpdate =
    requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; };
template <class T>
constexpr bool inheritsLateUpdate =
    requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; };
}  // namespace detail

template <class T>
constexpr unsigned char FrameCallsOf() {
    return static_cast<unsigned char>((detail::inheritsUpdate<T> ? 0 : UpdateCall) |
                                      (detail::inheritsFixedUpdate<T> ? 0 : FixedUpdateCall) |
                                      (detail::inheritsLateUpdate<T> ? 0 : LateUpdateCall));
}

class TypeInfo {
public:
    std::string name;
    TypeKind kind = TypeKind::Component;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> newComponent;
    std::function<std::shared_ptr<Asset>()> newAsset;
    void* (*castComponent)(Component*) = nullptr;  // Component* -> this type's object
    void* (*castAsset)(Asset*) = nullptr;
    unsigned char frameCalls = AllFrameCalls;  // components: the FrameCalls the type overrides
    std::vector<std::unique_ptr<FieldBase>> fields;

    bool isA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    const FieldBase* findField(const std::string& n) const;
};

class TypeRegistry {
public:
    static const TypeInfo* Find(const std::string& name);
    static const TypeInfo* Find(std::type_index type);
    static TypeInfo& Entry(std::type_index type);  // creates an empty entry when missing
    static void SetName(TypeInfo& info, const std::string& name);

    // The record of T, created on first use with a factory and no fields (so any component can be cloned).
    template <class T>
    static TypeInfo& Ensure() {
        static TypeInfo* cached = nullptr;
        if (cached) return *cached;
        TypeInfo& t = Entry(typeid(T));
        if (!t.newComponent) {
            if constexpr (std::is_default_constructible_v<T>) t.newComponent = [] { return std::unique_ptr<Component>(new T()); };
            t.castComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
        }
        t.frameCalls = FrameCallsOf<T>();
        cached = &t;
        return t;
    }
};

}  // namespace engine

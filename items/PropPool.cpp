/*
 * Keeps a list of reusable props for each item type and grows it on demand. AddNewProp must
 * register a type before GetProp can serve it. GetProp hands out the first free prop or makes one,
 * and ReleaseProp parks it again without removing it from its list. The static calls find their
 * state through the current world, and without one they do nothing or return an empty result.
 */
#include "items/PropPool.h"

#include <unordered_map>

#include "items/Prop.h"
#include "platform/runtime/World.h"
#include "platform/runtime/WorldSystem.h"

using namespace engine;

namespace {

// The pool's state lives with the world, so every world (each test, each run) starts clean.
class PropPoolState : public WorldSystem {
public:
    explicit PropPoolState(World& w) : WorldSystem(w) {}
    // The map is keyed by raw address. Holding the shared pointer here keeps the config alive, so
    // its address can't be reused by another type.
    struct TypeProps {
        ResourceConfigPtr config;
        std::vector<Ref<Prop>> props;
    };
    std::unordered_map<const ResourceConfig*, TypeProps> _props;
    Ref<GameObject> _poolParent;

    // Made on first need, so props can be parked even if Initialize was not called.
    GameObject* parent() {
        if (!_poolParent) _poolParent.reset(world().CreateObject("PoolParent"));
        return _poolParent.get();
    }
};

PropPoolState* state() {
    World* w = World::Current();
    return w ? &w->system<PropPoolState>() : nullptr;
}

Prop* makeProp(PropPoolState& s, const ResourceConfigPtr& type) {
    GameObject* tmpl = type->itemTemplate.get();
    if (!tmpl) return nullptr;
    GameObject* g = s.world().Instantiate(*tmpl, &s.parent()->transform(), false);
    if (!g) return nullptr;
    Prop* prop = g->GetComponent<Prop>();
    if (!prop) prop = g->AddComponent<Prop>();
    prop->Config = type;
    // A new prop starts inactive, the same state as a parked one, so a prewarmed prop counts as
    // free.
    g->SetActive(false);
    s._props[type.get()].props.emplace_back(prop);
    return prop;
}

}  // namespace

void PropPool::Initialize() {
    PropPoolState* s = state();
    if (!s) return;
    s->_props.clear();
    s->_poolParent.reset(s->world().CreateObject("PoolParent"));
}

void PropPool::AddNewProp(const ResourceConfigPtr& type, int prewarmCount) {
    PropPoolState* s = state();
    // Registering a type again does nothing, even with a larger prewarm count.
    if (!s || !type || s->_props.count(type.get())) return;
    // The entry exists before any prop is made. A type without a template is therefore registered,
    // yet GetProp returns null for it.
    s->_props[type.get()].config = type;
    for (int i = 0; i < prewarmCount; ++i)
        if (!makeProp(*s, type)) break;
}

Prop* PropPool::GetProp(const ResourceConfigPtr& type) {
    PropPoolState* s = state();
    if (!s || !type) return nullptr;
    auto it = s->_props.find(type.get());
    if (it == s->_props.end()) return nullptr;
    Prop* found = nullptr;
    for (auto& r : it->second.props) {
        Prop* p = r.get();
        // Free means both not in use and inactive; an object switched on by other code is passed
        // over.
        if (p && !p->InUse && !p->gameObject().activeSelf()) {
            found = p;
            // An earlier use may have left another scale, so a reused prop takes the template's
            // size again.
            if (GameObject* tmpl = type->itemTemplate.get()) p->transform().setLocalScale(tmpl->transform().localScale());
            break;
        }
    }
    if (!found) {
        // Dead entries (props destroyed with an unloaded floor) are dropped on the way.
        std::erase_if(it->second.props, [](const Ref<Prop>& r) { return !r; });
        found = makeProp(*s, type);
        if (!found) return nullptr;
    }
    found->gameObject().SetActive(true);
    // Leaves the pool parent but keeps its world pose; the caller places it.
    found->transform().SetParent(nullptr, true);
    found->InUse = true;
    return found;
}

void PropPool::ReleaseProp(Prop* prop) {
    PropPoolState* s = state();
    if (!s || !prop) return;
    prop->transform().SetParent(&s->parent()->transform(), true);
    prop->gameObject().SetActive(false);
    prop->InUse = false;
}

GameObject* PropPool::PoolParent() {
    PropPoolState* s = state();
    return s ? s->_poolParent.get() : nullptr;
}

bool PropPool::IsRegistered(const ResourceConfig* type) {
    PropPoolState* s = state();
    return s && s->_props.count(type);
}

std::vector<Prop*> PropPool::PropsOf(const ResourceConfig* type) {
    std::vector<Prop*> out;
    PropPoolState* s = state();
    if (!s) return out;
    auto it = s->_props.find(type);
    if (it == s->_props.end()) return out;
    for (auto& r : it->second.props)
        if (r) out.push_back(r.get());
    return out;
}

/*
 * Moves field values between JSON and objects by walking the registered field tables, and clones
 * object trees with the same tables. Reading looks up each field, lets it convert its own value
 * and keeps the LoadContext pointing at the current field, so that errors can name the place.
 * References to objects of the same file are queued as fix-ups and resolved by runFixups after the
 * fields are read. Cloning first builds the whole tree and then copies the fields, so references
 * can be mapped to the new objects.
 */
#include "platform/runtime/Serialize.h"

#include <algorithm>

#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace engine {

std::string LoadContext::where() const {
    std::string w = file.empty() ? "<unknown file>" : file;
    if (!object.empty()) w += ": object '" + object + "'";
    if (!field.empty()) w += ": field '" + field + "'";
    return w;
}

void LoadContext::fail(const std::string& message) const { throw AssetError(where() + ": " + message); }

void LoadContext::runFixups() {
    // The list is moved out first, so a fix-up that queues another does not disturb this loop. If
    // one throws, the remaining ones are dropped with the local list.
    auto list = std::move(fixups);
    fixups.clear();
    for (auto& f : list) f();
}

namespace {
thread_local int nesting = 0;
}

NestingLevel::NestingLevel(const LoadContext& ctx) {
    // Tested before counting: when fail throws here the destructor does not run, so the count
    // stays balanced. Level 256 is accepted and level 257 fails.
    if (nesting >= kMaxAssetNesting) ctx.fail("nested deeper than " + std::to_string(kMaxAssetNesting) + " levels");
    ++nesting;
}
NestingLevel::~NestingLevel() { --nesting; }

// With a range of 0..100, a value of 250 gives a warning and 100, while 40 passes silently.
double ClampToFieldRange(double value, const FieldRange& range, const LoadContext& ctx) {
    double kept = std::clamp(value, range.min, range.max);
    if (kept != value)
        Log::Warning(ctx.where() + ": " + Format::ToText(value) + " is outside " + Format::ToText(range.min) + ".." +
                     Format::ToText(range.max) + ", using " + Format::ToText(kept));
    return kept;
}

// Accepts an object or a list. In an object a missing or non-numeric part becomes 0, so {"x": 1,
// "z": 3} with n = 3 gives 1, 0, 3. A list must have exactly n numbers.
void ReadFloats(const json& j, float* out, int n, LoadContext& ctx) {
    if (j.is_object()) {
        static const char* names[] = {"x", "y", "z", "w"};
        for (int i = 0; i < n; ++i) {
            auto it = j.find(names[i]);
            out[i] = (it != j.end() && it->is_number()) ? ReadNumber<float>(*it, ctx) : 0.f;
        }
        return;
    }
    if (!j.is_array() || static_cast<int>(j.size()) != n) ctx.fail("expected a list of " + std::to_string(n) + " numbers");
    for (int i = 0; i < n; ++i) {
        // ReadNumber would take true as 1, so this test is what refuses bools in a list.
        if (!j[i].is_number()) ctx.fail("expected a list of " + std::to_string(n) + " numbers");
        out[i] = ReadNumber<float>(j[i], ctx);
    }
}

namespace {
// The chain from the most derived type to its bases, bases last.
std::vector<const TypeInfo*> chain(const TypeInfo& info) {
    std::vector<const TypeInfo*> out;
    for (const TypeInfo* t = &info; t; t = t->base) out.push_back(t);
    return out;
}

// Searches the most derived type first, so its field hides a base field of the same name. The
// owner is set only on a match.
const FieldBase* findInChain(const TypeInfo& info, const std::string& name, const TypeInfo** owner) {
    for (const TypeInfo* t : chain(info))
        if (auto f = t->findField(name)) { *owner = t; return f; }
    return nullptr;
}

template <class Obj, class Cast>
void readFields(const TypeInfo& info, Obj& o, const json& j, LoadContext& ctx, Cast cast, bool strict) {
    if (!j.is_object()) ctx.fail("expected an object of fields");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        // These two keys are not looked up as fields, so a field registered under either name is
        // not read here.
        if (key == "type" || key == "enabled") continue;
        const TypeInfo* owner = nullptr;
        const FieldBase* f = findInChain(info, key, &owner);
        if (!f) {
            if (!strict) continue;
            ctx.field = key;
            ctx.fail("'" + info.name + "' has no field '" + key + "'");
        }
        // A field casts the void pointer straight to the type it was registered on, so the object
        // must first be converted to that owner, not just to its most derived type.
        f->read(cast(owner, o), it.value(), ctx);
        ctx.field.clear();
    }
}
}  // namespace

// Walks the registered fields rather than the JSON keys: unknown keys are ignored, and a missing
// field keeps the value it had. Base types are not visited.
void ReadRecordFields(const TypeInfo& info, void* obj, const json& j, LoadContext& ctx) {
    NestingLevel level(ctx);  // records may hold lists of their own kind
    std::string outerField = ctx.field;
    for (const FieldBase* f : [&] { std::vector<const FieldBase*> v; for (auto& x : info.fields) v.push_back(x.get()); return v; }()) {
        auto it = j.find(f->name);
        if (it != j.end()) f->read(obj, *it, ctx);
    }
    // Each field read overwrites ctx.field. In a list field "waves" whose records hold "count", a
    // bad second element is then reported under "waves", not "count".
    ctx.field = outerField;
}

void WriteRecordFields(const TypeInfo& info, const void* obj, ordered_json& out) {
    for (auto& f : info.fields) f->write(obj, out);
}

void CopyRecordFields(const TypeInfo& info, const void* src, void* dst, CloneContext& ctx) {
    for (auto& f : info.fields) f->copy(src, dst, ctx);
}

void ReadObjectFields(const TypeInfo& info, Component& c, const json& j, LoadContext& ctx) {
    readFields(info, c, j, ctx, [](const TypeInfo* t, Component& x) { return t->castComponent(&x); }, true);
}

void ReadObjectFields(const TypeInfo& info, Asset& a, const json& j, LoadContext& ctx) {
    readFields(info, a, j, ctx, [](const TypeInfo* t, Asset& x) { return t->castAsset(&x); }, true);
}

void CopyFields(const Component& src, Component& dst, CloneContext& ctx) {
    const TypeInfo* info = src.typeInfo();
    if (!info) return;
    for (const TypeInfo* t : chain(*info)) {
        if (!t->castComponent) continue;
        // The cast takes a mutable pointer, but the source is only handed on to copy as const.
        void* s = t->castComponent(const_cast<Component*>(&src));
        void* d = t->castComponent(&dst);
        for (auto& f : t->fields) f->copy(s, d, ctx);
    }
}

// ---- cloning ---------------------------------------------------------------------------------

namespace {
struct Pair {
    const Component* src;
    Component* dst;
};

// Builds one node and, depth first, its children, without copying registered fields. It records
// each original and its copy in ctx.map and queues the component pairs for CloneTree.
GameObject* cloneNode(const GameObject& src, const NodeFactory& make, Transform* parent, CloneContext& ctx,
                      std::vector<Pair>& pairs) {
    GameObject* g = make(src.name(), parent);
    g->setTag(src.tag());
    g->setLayer(src.layer());
    ctx.map[&src] = g;
    ctx.map[&src.transform()] = &g->transform();
    const Transform& st = src.transform();
    g->transform().setLocalPosition(st.localPosition());
    g->transform().setLocalRotation(st.localRotation());
    g->transform().setLocalScale(st.localScale());
    for (auto& c : src.components()) {
        // The new object already has a transform, whose local pose was copied above.
        if (dynamic_cast<const Transform*>(c.get()) || c->destroyRequested()) continue;
        const TypeInfo* info = c->typeInfo();
        if (!info || !info->newComponent) {
            Log::Warning("Instantiate: component of '" + src.name() + "' has no registered type and is not copied");
            continue;
        }
        auto copy = info->newComponent();
        Component* raw = g->AddComponent(std::move(copy), info);
        raw->setEnabled(c->enabled());
        ctx.map[c.get()] = raw;
        pairs.push_back({c.get(), raw});
    }
    if (!src.activeSelf()) g->SetActive(false);
    for (size_t i = 0; i < st.childCount(); ++i)
        cloneNode(st.GetChild(i)->gameObject(), make, &g->transform(), ctx, pairs);
    return g;
}
}  // namespace

// Fields are copied in a second pass because a component on the root may refer to a grandchild,
// whose copy exists only once the whole tree is built. Only the root's name gets the suffix.
GameObject* CloneTree(const GameObject& original, const NodeFactory& make, Transform* parent, bool worldPositionStays) {
    CloneContext ctx;
    std::vector<Pair> pairs;
    GameObject* root = cloneNode(original, make, parent, ctx, pairs);
    root->setName(original.name() + "(Clone)");
    // The local pose was copied, so under a parent the world pose can differ. An unparented
    // original at x = 5, cloned under an unrotated, unscaled parent at x = 10, would land at 15;
    // this puts it back at 5. Scale stays the copied local one.
    if (parent && worldPositionStays && !original.isTemplate()) {
        const Transform& st = original.transform();
        root->transform().SetPositionAndRotation(st.position(), st.rotation());
    }
    for (auto& p : pairs) {
        CopyFields(*p.src, *p.dst, ctx);
    }
    return root;
}

}  // namespace engine

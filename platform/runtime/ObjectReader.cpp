/*
 * Builds game objects from JSON entries. Read wraps the recursive readEntry, which creates an
 * object or clones a template, applies transform and components, records the id, then reads the
 * children beneath it. The shared LoadContext carries the current object and field so that a
 * failure can name its place, and the code relies on ctx_.fail not returning. Ids collected on the
 * way serve references through the resolver set in the constructor.
 */
#include "platform/runtime/ObjectReader.h"

#include "platform/runtime/Layers.h"
#include "platform/runtime/Resources.h"

namespace engine {

ObjectReader::ObjectReader(NodeFactory make, LoadContext& ctx) : make_(std::move(make)), ctx_(ctx) {
    // The resolver captures this reader, so the reader must stay alive and in place for as long as
    // the context may resolve objects.
    ctx_.resolveObject = [this](const std::string& s) { return FindId(s); };
}

GameObject* ObjectReader::FindId(const std::string& s) const {
    // For "door/handle/knob" the id is "door" and "handle/knob" is the path searched below it.
    // Without a slash the whole text is the id. An id whose entry has not been read yet gives
    // null.
    auto slash = s.find('/');
    auto it = ids_.find(s.substr(0, slash));
    if (it == ids_.end()) return nullptr;
    if (slash == std::string::npos) return it->second;
    Transform* t = it->second->transform().Find(s.substr(slash + 1));
    return t ? &t->gameObject() : nullptr;
}

// Keys that are absent leave the object's value alone, which lets an entry override just part of a
// cloned template.
void ObjectReader::readTransform(GameObject& g, const json& e) {
    Transform& t = g.transform();
    if (auto it = e.find("position"); it != e.end()) { ctx_.field = "position"; Vec3 v; FieldTraits<Vec3>::read(v, *it, ctx_); t.setLocalPosition(v); }
    if (auto it = e.find("rotation"); it != e.end()) { ctx_.field = "rotation"; Quat q; FieldTraits<Quat>::read(q, *it, ctx_); t.setLocalRotation(q); }
    if (auto it = e.find("scale"); it != e.end()) { ctx_.field = "scale"; Vec3 v; FieldTraits<Vec3>::read(v, *it, ctx_); t.setLocalScale(v); }
    if (auto it = e.find("tag"); it != e.end()) {
        ctx_.field = "tag";
        if (!it->is_string()) ctx_.fail("expected a text");
        g.setTag(it->get<std::string>());
    }
    if (auto it = e.find("layer"); it != e.end()) {
        ctx_.field = "layer";
        if (it->is_number()) {
            int l = ReadNumber<int>(*it, ctx_);
            if (l < 0 || l > 31) ctx_.fail("layer " + std::to_string(l) + " is outside 0..31");
            g.setLayer(l);
        } else if (it->is_string()) {
            // Looked up in the names in force now, so the layer table has to be loaded before any
            // entry that names a layer.
            int l = LayerMask::NameToLayer(it->get<std::string>());
            if (l < 0) ctx_.fail("unknown layer '" + it->get<std::string>() + "'");
            g.setLayer(l);
        } else ctx_.fail("expected a layer name or number");
    }
    // Cleared so that a later failure is not blamed on the last field read here.
    ctx_.field.clear();
}

void ObjectReader::readComponents(GameObject& g, const json& list, bool overrideExisting) {
    if (!list.is_array()) { ctx_.field = "components"; ctx_.fail("expected a list"); }
    for (auto& ce : list) {
        ctx_.field.clear();
        // On a value that is not an object, find gives end(), so it can come before the is_object
        // test.
        auto typeIt = ce.find("type");
        if (!ce.is_object() || typeIt == ce.end() || !typeIt->is_string()) ctx_.fail("component entry without a \"type\"");
        std::string typeName = typeIt->get<std::string>();
        const TypeInfo* info = TypeRegistry::Find(typeName);
        if (!info || info->kind != TypeKind::Component || !info->newComponent) ctx_.fail("unknown component type '" + typeName + "'");
        Component* c = nullptr;
        // On a template's clone, an entry changes the first component of exactly its type, and one
        // is added only when there is none. Two entries of the same type therefore both land on
        // that first one, whereas on a plain object each adds its own.
        if (overrideExisting)
            for (auto& existing : g.components())
                if (existing->typeInfo() == info) { c = existing.get(); break; }
        if (!c) c = g.AddComponent(info->newComponent(), info);
        if (auto en = ce.find("enabled"); en != ce.end() && en->is_boolean()) c->setEnabled(en->get<bool>());
        ReadObjectFields(*info, *c, ce, ctx_);
    }
    ctx_.field.clear();
}

GameObject* ObjectReader::Read(const json& e, Transform* parent) {
    // Children go through readEntry rather than back through here, so the error wrapper is entered
    // once for a whole tree.
    return WithAssetErrors(ctx_, [&] { return readEntry(e, parent); });
}

GameObject* ObjectReader::readEntry(const json& e, Transform* parent) {
    NestingLevel level(ctx_);  // children in children, templates in templates
    if (!e.is_object()) ctx_.fail("object entry is not a JSON object");
    std::string name;
    if (auto n = e.find("name"); n != e.end()) {
        if (!n->is_string()) { ctx_.field = "name"; ctx_.fail("expected a text"); }
        name = n->get<std::string>();
    }
    GameObject* g = nullptr;
    if (auto tpl = e.find("template"); tpl != e.end()) {
        if (!tpl->is_string()) { ctx_.field = "template"; ctx_.fail("expected a template path"); }
        std::string path = tpl->get<std::string>();
        // Set before the template is loaded, so a failure there names this entry, or the path when
        // it has no name.
        ctx_.object = name.empty() ? path : name;
        GameObject* source = Resources::LoadTemplate(path);
        if (!source) { ctx_.field = "template"; ctx_.fail("unknown template '" + path + "'"); }
        g = CloneTree(*source, make_, parent, false);
        // Without a name of its own the clone takes the template's.
        g->setName(name.empty() ? source->name() : name);
        readTransform(*g, e);
        if (auto c = e.find("components"); c != e.end()) readComponents(*g, *c, true);
    } else {
        if (name.empty()) name = "GameObject";
        ctx_.object = name;
        g = make_(name, parent);
        readTransform(*g, e);
        if (auto c = e.find("components"); c != e.end()) readComponents(*g, *c, false);
    }
    // Recorded after this entry's own components and before its children, so a lookup made while
    // the children are read can already find their parent.
    if (auto id = e.find("id"); id != e.end()) {
        if (!id->is_string()) { ctx_.field = "id"; ctx_.fail("expected a text"); }
        // ids_ lasts as long as the reader, so ids must be unique across all its Read calls, not
        // just within one tree.
        if (ids_.count(id->get<std::string>())) { ctx_.field = "id"; ctx_.fail("duplicate id '" + id->get<std::string>() + "'"); }
        ids_[id->get<std::string>()] = g;
    }
    // Only an explicit false acts; true or a value that is not a boolean changes nothing.
    if (auto a = e.find("active"); a != e.end() && a->is_boolean() && !a->get<bool>()) g->SetActive(false);
    if (auto ch = e.find("children"); ch != e.end()) {
        if (!ch->is_array()) { ctx_.field = "children"; ctx_.fail("expected a list"); }
        for (auto& c : *ch) readEntry(c, &g->transform());
    }
    return g;
}

}  // namespace engine

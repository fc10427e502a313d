/*
 * Keeps one TypeInfo per C++ type for the whole process, with a second index that finds the same
 * record by name. Entry creates a type's record on first request, and SetName makes that record
 * reachable through the name lookup. Both Find overloads return null for an unknown key and create
 * nothing.
 */
#include <map>
#include <unordered_map>

#include "platform/runtime/TypeInfo.h"

namespace engine {
namespace {
struct Registry {
    // Owns the records. They sit behind unique_ptr, so the raw pointers in byName stay good when
    // this map rehashes.
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
    std::map<std::string, TypeInfo*> byName;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

const FieldBase* TypeInfo::findField(const std::string& n) const {
    for (auto& f : fields)
        if (f->name == n) return f.get();
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& r = registry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second.get();
}

TypeInfo& TypeRegistry::Entry(std::type_index type) {
    auto& r = registry();
    auto& slot = r.byType[type];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->type = type;
    }
    return *slot;
}

void TypeRegistry::SetName(TypeInfo& info, const std::string& name) {
    info.name = name;
    registry().byName[name] = &info;
}

}  // namespace engine

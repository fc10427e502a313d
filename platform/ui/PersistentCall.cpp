/*
 * Runs handlers that data files bind by name. Register fills a table keyed "Type.Method"; Invoke
 * looks the call up there, finds a component of that type on the target object and passes it the
 * argument text. GameObject.SetActive is answered before the lookup because it acts on the object
 * itself. A call that cannot run is logged and gives false, and InvokeAll ignores that result, so
 * the calls after it still run.
 */
#include "platform/ui/PersistentCall.h"

#include <map>

#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"

namespace engine {

namespace {

// A function-local static is built on first use, so Register also works from static initializers
// that run before this file's own.
std::map<std::string, UiActions::Fn>& Table() {
    static std::map<std::string, UiActions::Fn> t;
    return t;
}

// Walks up the base types, so a method registered for a base type is also found on components
// derived from it.
bool HasTypeName(const TypeInfo* t, const std::string& name) {
    for (; t; t = t->base)
        if (t->name == name) return true;
    return false;
}

}  // namespace

void UiActions::Register(const std::string& typeName, const std::string& method, Fn fn) {
    // Assignment, not insert: registering the same name again replaces the earlier function.
    Table()[typeName + "." + method] = std::move(fn);
}

bool UiActions::ParseBool(const std::string& t) { return t == "true" || t == "True" || t == "1"; }

bool UiActions::Invoke(const PersistentCall& call, const std::string& eventValue) {
    GameObject* go = call.target.get();
    if (!go) {
        Log::Warning("UI call '" + call.method + "' has no target");
        return false;
    }
    // Only an empty argument gives way to the event's value; an authored "0" or "false" is kept.
    const std::string& arg = call.argument.empty() ? eventValue : call.argument;
    if (call.method == "GameObject.SetActive") {
        go->SetActive(ParseBool(arg));
        return true;
    }
    auto it = Table().find(call.method);
    size_t dot = call.method.find('.');
    if (it == Table().end() || dot == std::string::npos) {
        Log::Warning("UI call '" + call.method + "' is not a registered method");
        return false;
    }
    std::string typeName = call.method.substr(0, dot);
    for (auto& c : go->components()) {
        // A component already marked for destruction is passed over, so a live one of the same
        // type later in the list can still take the call.
        if (c->destroyRequested() || !HasTypeName(c->typeInfo(), typeName)) continue;
        try {
            it->second(*c, arg);
        } catch (const std::exception& e) {
            // Whatever threw, from reading the argument or from deep inside the call, says what went wrong.
            Log::Warning("UI call '" + call.method + "' (argument '" + arg + "') failed: " + e.what());
            return false;
        }
        return true;
    }
    Log::Warning("UI call '" + call.method + "': object '" + go->name() + "' has no " + typeName);
    return false;
}

void UiActions::InvokeAll(const std::vector<PersistentCall>& calls, const std::string& eventValue) {
    for (auto& c : calls) Invoke(c, eventValue);
}

static const bool callRegistered = RegisterRecord<PersistentCall>("PersistentCall", [](auto& t) {
    t.field("target", &PersistentCall::target);
    t.field("method", &PersistentCall::method);
    t.field("argument", &PersistentCall::argument);
});

}  // namespace engine

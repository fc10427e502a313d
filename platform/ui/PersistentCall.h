#pragma once
// Handlers bound in scene and template files: an event lists calls {"target": "objectId",
// "method": "ShopUI.onCloseClick", "argument": "1"}, and the game registers the methods it lets files
// bind. The argument text is converted to the method's parameter; an empty one passes the event's
// own value (a toggle's state, a slider's value) when the method takes one.
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"

namespace engine {

struct PersistentCall {
    Ref<GameObject> target;
    std::string method;    // "Type.Method", or "GameObject.SetActive"
    std::string argument;  // authored argument text
};

class UiActions {
public:
    using Fn = std::function<void(Component& target, const std::string& argument)>;

    // Binds "typeName.method" to a call on the target object's component of that registered type.
    static void Register(const std::string& typeName, const std::string& method, Fn fn);
    template <class T>
    static void Register(const std::string& typeName, const std::string& method, void (T::*fn)()) {
        Register(typeName, method, [fn](Component& c, const std::string&) { (static_cast<T&>(c).*fn)(); });
    }
    template <class T, class A>
    static void Register(const std::string& typeName, const std::string& method, void (T::*fn)(A)) {
        Register(typeName, method, [fn](Component& c, const std::string& arg) {
            (static_cast<T&>(c).*fn)(Convert<std::remove_cvref_t<A>>(arg));
        });
    }

    // Runs one call; `eventValue` stands in for an empty argument. Logs a warning when it cannot.
    static bool Invoke(const PersistentCall& call, const std::string& eventValue = {});
    static void InvokeAll(const std::vector<PersistentCall>& calls, const std::string& eventValue = {});

    template <class A>
    static A Convert(const std::string& text);

private:
    static bool ParseBool(const std::string& text);
};

template <> inline std::string UiActions::Convert<std::string>(const std::string& t) { return t; }
template <> inline bool UiActions::Convert<bool>(const std::string& t) { return ParseBool(t); }
template <> inline int UiActions::Convert<int>(const std::string& t) { return t.empty() ? 0 : std::stoi(t); }
template <> inline float UiActions::Convert<float>(const std::string& t) { return t.empty() ? 0.f : std::stof(t); }

}  // namespace engine

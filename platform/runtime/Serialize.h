#pragma once
// Authored-field binding. Each type says once which fields it has:
//
//   static const bool registered = engine::RegisterComponent<Spinner, engine::Component>("Spinner", [](auto& t) {
//       t.field("speed", &Spinner::speed);
//       t.field("target", &Spinner::target);   // Ref<GameObject>: an object of the same scene file
//   });
//
// The same table loads scene and template files, copies components on Instantiate, and reads and
// writes plain records as JSON (field order as registered).
// Field values in JSON: numbers, bools, strings, enums (number or registered name), vectors as arrays
// ([x,y,z]), colours ([r,g,b,a] or "#RRGGBB"), curves, lists, nested records (objects), references to objects
// of the same file ("id" or "id/Child/Path"), templates and assets ("res:Path/In/Resources").
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Asset.h"
#include "platform/runtime/AssetError.h"
#include "platform/runtime/Clone.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/JsonDepth.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/TypeInfo.h"

namespace engine {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

// What a loader knows while it reads one file, for references and error messages.
struct LoadContext {
    std::string file;
    std::string object;
    std::string field;
    // Resolves "id" or "id/Child/Path" to an object of the file being loaded (null when unknown).
    std::function<GameObject*(const std::string&)> resolveObject;
    // Reference fix-ups run once every object of the file exists.
    std::vector<std::function<void()>> fixups;

    [[noreturn]] void fail(const std::string& message) const;
    std::string where() const;
    void runFixups();
};

// Deepest nesting a load may reach, counted over objects in objects, templates in templates, assets that
// load assets and records in records together: one count for the whole call stack of a load.
inline constexpr int kMaxAssetNesting = 256;

// One level of nesting for as long as it lives; deeper than kMaxAssetNesting is an asset error.
class NestingLevel {
public:
    explicit NestingLevel(const LoadContext& ctx);
    ~NestingLevel();
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
};

// Runs a read, turning a JSON library error (a value of the wrong type reached by code that did not check
// it) into an AssetError that says where it happened.
template <class F>
decltype(auto) WithAssetErrors(LoadContext& ctx, F&& read) {
    try {
        return read();
    } catch (const nlohmann::json::exception& e) {
        ctx.fail(std::string("malformed value: ") + e.what());
    }
}

// An authored number as T. Values T cannot hold (beyond its range, not finite) are asset errors rather
// than a conversion with an undefined result; fractions are cut towards zero for integer types.
template <class T>
T ReadNumber(const json& j, LoadContext& ctx) {
    static_assert(std::is_arithmetic_v<T>);
    if (j.is_boolean()) return static_cast<T>(j.get<bool>());
    if (!j.is_number()) ctx.fail("expected a number");
    auto outOfRange = [&]() { ctx.fail("number " + j.dump() + " is out of range"); };
    if constexpr (std::is_integral_v<T>) {
        using L = std::numeric_limits<T>;
        if (j.is_number_unsigned()) {
            uint64_t u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(L::max())) outOfRange();
            return static_cast<T>(u);
        }
        if (j.is_number_integer()) {
            int64_t i = j.get<int64_t>();
            if (!std::in_range<T>(i)) outOfRange();
            return static_cast<T>(i);
        }
        double d = std::trunc(j.get<double>());
        const double upper = std::ldexp(1.0, L::digits);  // max + 1, exact in a double
        const double lower = L::is_signed ? -upper : 0.0;
        if (!std::isfinite(d) || d < lower || d >= upper) outOfRange();
        return static_cast<T>(d);
    } else {
        double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) outOfRange();
        return static_cast<T>(d);
    }
}

// Loads through the resource cache (implemented by Resources).
GameObject* LoadTemplateForField(const std::string& path, const LoadContext& ctx);
std::shared_ptr<Asset> LoadAssetForField(const std::string& path, const TypeInfo* type, const LoadContext& ctx);

// ---- enums -----------------------------------------------------------------------------------
template <class E>
struct EnumNames {
    static std::map<std::string, E>& table() { static std::map<std::string, E> t; return t; }
};
template <class E>
bool RegisterEnum(std::initializer_list<std::pair<const char*, E>> names) {
    for (auto& [n, v] : names) EnumNames<E>::table()[n] = v;
    return true;
}
template <class E>
std::string EnumName(E v) {
    for (auto& [n, x] : EnumNames<E>::table()) if (x == v) return n;
    return std::to_string(static_cast<long long>(v));
}

// ---- field traits ----------------------------------------------------------------------------

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type { using type = T; };

template <class T>
const TypeInfo* RecordInfo() { return TypeRegistry::Find(std::type_index(typeid(T))); }

void ReadRecordFields(const TypeInfo& info, void* obj, const json& j, LoadContext& ctx);
void WriteRecordFields(const TypeInfo& info, const void* obj, ordered_json& out);
void CopyRecordFields(const TypeInfo& info, const void* src, void* dst, CloneContext& ctx);

// Anything else is a registered plain record.
template <class T, class = void>
struct FieldTraits {
    static const TypeInfo& info(const LoadContext* ctx) {
        const TypeInfo* t = RecordInfo<T>();
        if (!t && ctx) ctx->fail(std::string("type is not registered as a record: ") + typeid(T).name());
        return *t;
    }
    static void read(T& v, const json& j, LoadContext& ctx) {
        if (!j.is_object()) ctx.fail("expected an object");
        ReadRecordFields(info(&ctx), &v, j, ctx);
    }
    static void write(const T& v, ordered_json& out) {
        out = ordered_json::object();
        if (auto t = RecordInfo<T>()) WriteRecordFields(*t, &v, out);
    }
    static void copy(const T& s, T& d, CloneContext& ctx) {
        if (auto t = RecordInfo<T>()) CopyRecordFields(*t, &s, &d, ctx);
        else d = s;
    }
};

// Numbers, bools and strings.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_same_v<T, std::string>>> {
    static void read(T& v, const json& j, LoadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean()) v = j.get<bool>();
            else if (j.is_number()) v = j.get<double>() != 0;
            else ctx.fail("expected a bool");
        } else if constexpr (std::is_arithmetic_v<T>) {
            v = ReadNumber<T>(j, ctx);
        } else {
            if (!j.is_string()) ctx.fail("expected a text");
            v = j.get<std::string>();
        }
    }
    static void write(const T& v, ordered_json& out) { out = v; }
    static void copy(const T& s, T& d, CloneContext&) { d = s; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void read(T& v, const json& j, LoadContext& ctx) {
        if (j.is_number()) { v = static_cast<T>(ReadNumber<std::underlying_type_t<T>>(j, ctx)); return; }
        if (j.is_string()) {
            auto& t = EnumNames<T>::table();
            auto it = t.find(j.get<std::string>());
            if (it == t.end()) ctx.fail("unknown value '" + j.get<std::string>() + "'");
            v = it->second;
            return;
        }
        ctx.fail("expected an enum name or number");
    }
    static void write(const T& v, ordered_json& out) { out = static_cast<long long>(v); }
    static void copy(const T& s, T& d, CloneContext&) { d = s; }
};

void ReadFloats(const json& j, float* out, int n, LoadContext& ctx);
template <>
struct FieldTraits<Vec2> {
    static void read(Vec2& v, const json& j, LoadContext& ctx) { float f[2]; ReadFloats(j, f, 2, ctx); v = {f[0], f[1]}; }
    static void write(const Vec2& v, ordered_json& out) { out = ordered_json::array({v.x, v.y}); }
    static void copy(const Vec2& s, Vec2& d, CloneContext&) { d = s; }
};
template <>
struct FieldTraits<Vec3> {
    static void read(Vec3& v, const json& j, LoadContext& ctx) { float f[3]; ReadFloats(j, f, 3, ctx); v = {f[0], f[1], f[2]}; }
    static void write(const Vec3& v, ordered_json& out) { out = ordered_json::array({v.x, v.y, v.z}); }
    static void copy(const Vec3& s, Vec3& d, CloneContext&) { d = s; }
};
// Rotations are authored as Euler angles in degrees.
template <>
struct FieldTraits<Quat> {
    static void read(Quat& v, const json& j, LoadContext& ctx) { float f[3]; ReadFloats(j, f, 3, ctx); v = Quat::Euler(f[0], f[1], f[2]); }
    static void write(const Quat& v, ordered_json& out) { Vec3 e = v.eulerAngles(); out = ordered_json::array({e.x, e.y, e.z}); }
    static void copy(const Quat& s, Quat& d, CloneContext&) { d = s; }
};

template <>
struct FieldTraits<Color> {
    static void read(Color& c, const json& j, LoadContext& ctx) {
        if (j.is_string()) {
            if (!Color::TryParseHtml(j.get<std::string>(), c)) ctx.fail("not a colour: " + j.get<std::string>());
            return;
        }
        if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            float f[4] = {0, 0, 0, 1};
            for (size_t i = 0; i < j.size(); ++i) {
                if (!j[i].is_number()) ctx.fail("expected colour channels as numbers");
                f[i] = ReadNumber<float>(j[i], ctx);
            }
            c = Color(f[0], f[1], f[2], f[3]);
            return;
        }
        ctx.fail("expected a colour (\"#RRGGBB\" or [r,g,b,a])");
    }
    static void write(const Color& c, ordered_json& out) { out = ordered_json::array({c.r, c.g, c.b, c.a}); }
    static void copy(const Color& s, Color& d, CloneContext&) { d = s; }
};

// Curves: {"keys": [[time, value, inTangent, outTangent], ...], "preWrapMode": n, "postWrapMode": n}.
template <>
struct FieldTraits<AnimationCurve> {
    static void read(AnimationCurve& c, const json& j, LoadContext& ctx) {
        auto keyList = j.is_object() ? j.find("keys") : j.end();
        if (keyList == j.end() || !keyList->is_array()) ctx.fail("expected {\"keys\": [[t, v, in, out], ...]}");
        std::vector<Keyframe> keys;
        for (auto& k : *keyList) {
            float f[4] = {0, 0, 0, 0};
            if (!k.is_array() || k.size() < 2 || k.size() > 4) ctx.fail("a curve key is [time, value, inTangent, outTangent]");
            for (size_t i = 0; i < k.size(); ++i) {
                if (!k[i].is_number()) ctx.fail("a curve key holds numbers");
                f[i] = ReadNumber<float>(k[i], ctx);
            }
            keys.push_back(Keyframe{f[0], f[1], f[2], f[3]});
        }
        c.SetKeys(keys);
        if (auto m = j.find("preWrapMode"); m != j.end()) FieldTraits<WrapMode>::read(c.preWrapMode, *m, ctx);
        if (auto m = j.find("postWrapMode"); m != j.end()) FieldTraits<WrapMode>::read(c.postWrapMode, *m, ctx);
    }
    static void write(const AnimationCurve& c, ordered_json& out) {
        out = ordered_json::object();
        ordered_json keys = ordered_json::array();
        for (auto& k : c.keys()) keys.push_back(ordered_json::array({k.time, k.value, k.inTangent, k.outTangent}));
        out["keys"] = keys;
    }
    static void copy(const AnimationCurve& s, AnimationCurve& d, CloneContext&) { d = s; }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void read(std::vector<T>& v, const json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.fail("expected a list");
        v.clear();
        v.resize(j.size());  // sized first: reference fix-ups keep pointers to the elements
        for (size_t i = 0; i < j.size(); ++i) FieldTraits<T>::read(v[i], j[i], ctx);
    }
    static void write(const std::vector<T>& v, ordered_json& out) {
        out = ordered_json::array();
        for (auto& e : v) { ordered_json x; FieldTraits<T>::write(e, x); out.push_back(std::move(x)); }
    }
    static void copy(const std::vector<T>& s, std::vector<T>& d, CloneContext& ctx) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<T>::copy(s[i], d[i], ctx);
    }
};
// std::vector<bool> has no element references; it gets its own copy.
template <>
struct FieldTraits<std::vector<bool>> {
    static void read(std::vector<bool>& v, const json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.fail("expected a list");
        v.clear();
        for (auto& e : j) { bool b = false; FieldTraits<bool>::read(b, e, ctx); v.push_back(b); }
    }
    static void write(const std::vector<bool>& v, ordered_json& out) { out = ordered_json::array(); for (bool b : v) out.push_back(b); }
    static void copy(const std::vector<bool>& s, std::vector<bool>& d, CloneContext&) { d = s; }
};

// References to objects and components.
template <class T>
struct FieldTraits<Ref<T>> {
    static T* pick(GameObject* g) {
        if (!g) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) return g;
        else if constexpr (std::is_same_v<T, Transform>) return &g->transform();
        else return g->GetComponent<T>();
    }
    static void read(Ref<T>& v, const json& j, LoadContext& ctx) {
        if (j.is_null()) { v.reset(); return; }
        if (!j.is_string()) ctx.fail("expected a reference text");
        std::string s = j.get<std::string>();
        if (s.rfind("res:", 0) == 0) {
            T* p = pick(LoadTemplateForField(s.substr(4), ctx));
            if (!p) ctx.fail("template '" + s.substr(4) + "' has no such component");
            v.reset(p);
            return;
        }
        Ref<T>* target = &v;
        LoadContext* c = &ctx;
        std::string object = ctx.object, field = ctx.field;
        ctx.fixups.push_back([target, c, s, object, field] {
            GameObject* g = c->resolveObject ? c->resolveObject(s) : nullptr;
            T* p = pick(g);
            if (!p) {
                c->object = object;
                c->field = field;
                c->fail(g ? "object '" + s + "' lacks the referenced component" : "unknown object reference '" + s + "'");
            }
            target->reset(p);
        });
    }
    static void write(const Ref<T>& v, ordered_json& out) {
        if (T* p = v.get()) out = p->name(); else out = nullptr;
    }
    static void copy(const Ref<T>& s, Ref<T>& d, CloneContext& ctx) { d.reset(ctx.remap(s.get())); }
};

// Shared assets by resource path.
template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static void read(std::shared_ptr<T>& v, const json& j, LoadContext& ctx) {
        if (j.is_null()) { v.reset(); return; }
        if (!j.is_string()) ctx.fail("expected an asset path");
        std::string s = j.get<std::string>();
        if (s.rfind("res:", 0) == 0) s = s.substr(4);
        auto a = LoadAssetForField(s, TypeRegistry::Find(std::type_index(typeid(T))), ctx);
        v = std::dynamic_pointer_cast<T>(a);
        if (!v) ctx.fail("asset '" + s + "' is not of the expected type");
    }
    static void write(const std::shared_ptr<T>& v, ordered_json& out) {
        if (v) out = v->resourcePath(); else out = nullptr;
    }
    static void copy(const std::shared_ptr<T>& s, std::shared_ptr<T>& d, CloneContext&) { d = s; }
};

// ---- field binders ---------------------------------------------------------------------------

// The sane span of an authored number that sizes a loop or an allocation (a pool's prewarm, a capacity).
// A value outside it is clamped into it, with a warning naming the file, object and field.
struct FieldRange {
    double min;
    double max;
};
// Clamps `value` into `range`, warning when it had to; gives the value to keep.
double ClampToFieldRange(double value, const FieldRange& range, const LoadContext& ctx);

template <class Owner, class M>
class MemberField : public FieldBase {
public:
    MemberField(std::string n, M Owner::*m, std::optional<FieldRange> range = {})
        : FieldBase(std::move(n)), member_(m), range_(range) {}
    void read(void* obj, const json& value, LoadContext& ctx) const override {
        ctx.field = name;
        M& v = static_cast<Owner*>(obj)->*member_;
        FieldTraits<M>::read(v, value, ctx);
        if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>)
            if (range_) v = static_cast<M>(ClampToFieldRange(static_cast<double>(v), *range_, ctx));
    }
    void write(const void* obj, ordered_json& out) const override {
        ordered_json v;
        FieldTraits<M>::write(static_cast<const Owner*>(obj)->*member_, v);
        out[name] = std::move(v);
    }
    void copy(const void* src, void* dst, CloneContext& ctx) const override {
        FieldTraits<M>::copy(static_cast<const Owner*>(src)->*member_, static_cast<Owner*>(dst)->*member_, ctx);
    }

private:
    M Owner::*member_;
    std::optional<FieldRange> range_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    template <class Owner, class M>
    TypeBuilder& field(const std::string& name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T> || std::is_same_v<Owner, T>);
        // Fields of a base class are bound on the base's own record.
        info_.fields.push_back(std::make_unique<MemberField<T, M>>(name, static_cast<M T::*>(member)));
        return *this;
    }
    // A number field kept within `range` (see FieldRange).
    template <class Owner, class M>
    TypeBuilder& field(const std::string& name, M Owner::*member, FieldRange range) {
        static_assert(std::is_base_of_v<Owner, T> || std::is_same_v<Owner, T>);
        static_assert(std::is_arithmetic_v<M> && !std::is_same_v<M, bool>, "a range bounds a number field");
        info_.fields.push_back(std::make_unique<MemberField<T, M>>(name, static_cast<M T::*>(member), range));
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T, class Base>
bool RegisterComponent(const std::string& name, std::function<void(TypeBuilder<T>&)> describe = {}) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo& t = TypeRegistry::Ensure<T>();
    TypeRegistry::SetName(t, name);
    t.kind = TypeKind::Component;
    t.type = typeid(T);
    if constexpr (!std::is_same_v<Base, void> && !std::is_same_v<Base, Component>)
        t.base = &TypeRegistry::Ensure<Base>();
    TypeBuilder<T> b(t);
    if (describe) describe(b);
    return true;
}

template <class T, class Base = Asset>
bool RegisterAsset(const std::string& name, std::function<void(TypeBuilder<T>&)> describe = {}) {
    static_assert(std::is_base_of_v<Asset, T>);
    TypeInfo& t = TypeRegistry::Entry(typeid(T));
    TypeRegistry::SetName(t, name);
    t.kind = TypeKind::Asset;
    t.type = typeid(T);
    if constexpr (std::is_default_constructible_v<T>) t.newAsset = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
    t.castAsset = [](Asset* a) -> void* { return static_cast<T*>(a); };
    if constexpr (!std::is_same_v<Base, Asset>) t.base = &TypeRegistry::Entry(typeid(Base));
    TypeBuilder<T> b(t);
    if (describe) describe(b);
    return true;
}

template <class T>
bool RegisterRecord(const std::string& name, std::function<void(TypeBuilder<T>&)> describe) {
    TypeInfo& t = TypeRegistry::Entry(typeid(T));
    TypeRegistry::SetName(t, name);
    t.kind = TypeKind::Record;
    t.type = typeid(T);
    TypeBuilder<T> b(t);
    describe(b);
    return true;
}

// Reads the authored fields of a component or asset from a JSON object (unknown keys are errors).
void ReadObjectFields(const TypeInfo& info, Component& c, const json& j, LoadContext& ctx);
void ReadObjectFields(const TypeInfo& info, Asset& a, const json& j, LoadContext& ctx);

// Plain records to and from JSON text, e.g. saved game state. Field order is the registered order.
template <class T>
std::string ToJson(const T& record) {
    ordered_json j;
    FieldTraits<T>::write(record, j);
    return j.dump();
}
// Throws AssetError on malformed text; missing fields keep their defaults.
template <class T>
T FromJson(const std::string& text, const std::string& what = "json") {
    LoadContext ctx;
    ctx.file = what;
    std::string problem;
    json j = ParseOutsideJson(text, &problem);
    if (j.is_discarded()) ctx.fail(problem);
    T v{};
    WithAssetErrors(ctx, [&] {
        FieldTraits<T>::read(v, j, ctx);
        ctx.runFixups();
    });
    return v;
}

// A data asset of type T read from JSON text (a remote override of an authored asset). Null, with `error`
// saying why, when the text is not valid JSON, not an object, or has a bad field.
template <class T>
std::shared_ptr<T> AssetFromJsonText(const std::string& text, const std::string& what, std::string& error) {
    json j = ParseOutsideJson(text, &error);
    if (j.is_discarded()) return nullptr;
    if (!j.is_object()) { error = "expected a JSON object"; return nullptr; }
    const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(T)));
    if (!info) { error = "type is not registered"; return nullptr; }
    auto asset = std::make_shared<T>();
    try {
        LoadContext ctx;
        ctx.file = what;
        ReadRecordFields(*info, asset.get(), j, ctx);
        ctx.runFixups();
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    return asset;
}

}  // namespace engine

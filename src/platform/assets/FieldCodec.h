/*
 * Converts JSON values to typed C++ fields and back, and copies fields when an object is cloned,
 * with the codec picked at compile time from the field's type. Read checks the kind of JSON it
 * gets and returns an error on a mismatch. A reference by id cannot be followed while its file is
 * still being built, so the Ref codec hands the LoadContext a closure that holds the field's
 * address and fills it later; asset paths are loaded at once. Copy is a plain assignment except
 * for references, which look themselves up in the CloneMap, and vectors, which pass the map on to
 * their elements.
 */
#pragma once
// How a field's value is read from a content file, written back as JSON
// (dumps, debugging) and copied when an object is cloned. One codec per
// C++ type; modules add codecs for their own types by specialising
// FieldCodec<T> (Read, Write, Copy).
//
// JSON forms: numbers and strings as themselves; vectors and colours as
// arrays ([x, y, z], [r, g, b, a]); rotations as Euler degrees [x, y, z];
// references as {"ref": id} (an object or its transform),
// {"ref": id, "component": Type} or {"asset": "prefabs/X.json"}; other
// assets as {"asset": "Path/Name"}; null for none.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Result.h"
#include "platform/math/Math.h"

namespace engine {

class Resources;
struct TypeInfo;

// What a codec may ask of the loader while reading a file.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Runs `fn` once every object of the file exists (to resolve references).
    virtual void Defer(std::function<Result<void>()> fn) = 0;
    // The object with this id in the file ("instance/child" reaches into a
    // prefab instance), or nullptr.
    virtual GameObject* FindObject(std::string_view id) = 0;
    // The template root of a prefab asset.
    virtual Result<GameObject*> LoadPrefab(std::string_view path) = 0;
    // Used by the shared_ptr codec, which loads the asset while the field is being read and defers
    // nothing.
    virtual Resources& resources() = 0;
};

// Source-to-copy map of a clone, so references inside the copied hierarchy
// point at the copies and references outside stay as they were.
struct CloneMap {
    // Keys and values are held as Object pointers, so game objects and components share one map.
    // It owns neither side.
    std::unordered_map<const Object*, Object*> map;
    // Null means the object was not part of the copied hierarchy, and the Ref codec then keeps the
    // source's own reference.
    Object* Find(const Object* o) const {
        auto it = map.find(o);
        return it == map.end() ? nullptr : it->second;
    }
};

// Null stands for an unknown name; the Ref codec turns it into a read error.
const TypeInfo* FindTypeByName(std::string_view name);
Component* FindComponentOfType(GameObject& o, const TypeInfo& type);

// Enable is there for enable_if, so that one partial specialisation can serve a whole family such
// as integers or enums. The primary template has no body, so using a type without a codec stops
// the build.
template <class T, class Enable = void>
struct FieldCodec;  // no codec: the type cannot be a scene-set field

namespace detail {
// Names both sides of the mismatch: a JSON string read into a bool gives "expected true or false,
// got string".
inline Error TypeError(const char* expected, const nlohmann::json& j) {
    return MakeError(std::string("expected ") + expected + ", got " + std::string(j.type_name()));
}
// Base for codecs whose values hold no pointers into the cloned hierarchy, which is why the map is
// ignored. A type that refers to scene objects needs its own Copy, or the clone would go on
// pointing at the source's objects.
template <class T>
struct PlainCopy {
    static void Copy(T& dst, const T& src, CloneMap&) { dst = src; }
};
}  // namespace detail

template <>
struct FieldCodec<bool> : detail::PlainCopy<bool> {
    // Numbers are refused, so 0 and 1 do not stand for false and true.
    static Result<void> Read(const nlohmann::json& j, bool& v, LoadContext&) {
        if (!j.is_boolean()) return detail::TypeError("true or false", j);
        v = j.get<bool>();
        return {};
    }
    static nlohmann::json Write(bool v) { return v; }
};

// C++ counts bool as integral, so it is excluded here and left to its own stricter codec.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : detail::PlainCopy<T> {
    static Result<void> Read(const nlohmann::json& j, T& v, LoadContext&) {
        if (j.is_number_integer()) {
            auto n = j.get<long long>();
            // The comparison is made before narrowing. For an 8-bit unsigned field 300 exceeds 255
            // and is an error, where a bare cast would store 44.
            if (n < static_cast<long long>(std::numeric_limits<T>::min()) ||
                n > static_cast<long long>(std::numeric_limits<T>::max()))
                return MakeError("integer out of range");
            v = static_cast<T>(n);
            return {};
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            // Accepts a number written with a decimal point if it is whole: 3.0 is read as 3,
            // while 3.5 falls through to the type error.
            if (d == static_cast<double>(static_cast<long long>(d)) && std::abs(d) < 2e9) {
                v = static_cast<T>(d);
                return {};
            }
        }
        return detail::TypeError("an integer", j);
    }
    static nlohmann::json Write(T v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : detail::PlainCopy<T> {
    // is_number covers integers too, so 2 is as good as 2.0 here.
    static Result<void> Read(const nlohmann::json& j, T& v, LoadContext&) {
        if (!j.is_number()) return detail::TypeError("a number", j);
        v = j.get<T>();
        return {};
    }
    static nlohmann::json Write(T v) { return v; }
};

template <>
struct FieldCodec<std::string> : detail::PlainCopy<std::string> {
    static Result<void> Read(const nlohmann::json& j, std::string& v, LoadContext&) {
        if (!j.is_string()) return detail::TypeError("a string", j);
        v = j.get<std::string>();
        return {};
    }
    static nlohmann::json Write(const std::string& v) { return v; }
};

namespace detail {
// Reads between minCount and N numbers into out, which must have room for N floats in a row; the
// vector codecs pass &v.x and so rely on x, y and z being adjacent. Entries past the array's
// length keep what the caller put there. A bad element stops the loop after earlier ones were
// stored, so [1, "a", 3] fails with out[0] already 1.
template <int N>
Result<void> ReadFloats(const nlohmann::json& j, float* out, int minCount = N) {
    // The upper bound is checked before the loop, so an overlong array cannot write past out.
    if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > N)
        return MakeError("expected an array of " + std::to_string(N) + " numbers");
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return MakeError("expected an array of " + std::to_string(N) + " numbers");
        out[i] = j[i].get<float>();
    }
    return {};
}
}  // namespace detail

template <>
struct FieldCodec<Vector2> : detail::PlainCopy<Vector2> {
    static Result<void> Read(const nlohmann::json& j, Vector2& v, LoadContext&) {
        return detail::ReadFloats<2>(j, &v.x);
    }
    static nlohmann::json Write(const Vector2& v) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vector3> : detail::PlainCopy<Vector3> {
    static Result<void> Read(const nlohmann::json& j, Vector3& v, LoadContext&) {
        return detail::ReadFloats<3>(j, &v.x);
    }
    static nlohmann::json Write(const Vector3& v) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldCodec<Quaternion> : detail::PlainCopy<Quaternion> {
    static Result<void> Read(const nlohmann::json& j, Quaternion& v, LoadContext&) {
        // The angles go into a temporary, so v is unchanged if the array is malformed.
        Vector3 e;
        if (auto r = detail::ReadFloats<3>(j, &e.x); !r) return r;
        v = math::Euler(e);
        return {};
    }
    // Only the quaternion is stored, so the angles are worked out again and can differ from those
    // in the file while describing the same rotation.
    static nlohmann::json Write(const Quaternion& q) {
        Vector3 e = math::ToEuler(q);
        return {e.x, e.y, e.z};
    }
};

template <>
struct FieldCodec<Color> : detail::PlainCopy<Color> {
    static Result<void> Read(const nlohmann::json& j, Color& c, LoadContext&) {
        // Preset so that alpha may be left out: [1, 0.5, 0] gives (1, 0.5, 0, 1), while two
        // numbers are an error.
        float f[4] = {1, 1, 1, 1};
        if (auto r = detail::ReadFloats<4>(j, f, 3); !r) return r;
        c = Color(f[0], f[1], f[2], f[3]);
        return {};
    }
    static nlohmann::json Write(const Color& c) { return {c.r, c.g, c.b, c.a}; }
};

// Enums are written by name: specialise EnumNames<E> with a table.
template <class E>
struct EnumNames;  // static constexpr std::pair<E, const char*> values[] = {...};

// Needs an EnumNames<E> table. Names and numbers are both looked up in it, so a number that
// matches no listed value is refused and is not cast to E.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : detail::PlainCopy<E> {
    static Result<void> Read(const nlohmann::json& j, E& v, LoadContext&) {
        if (j.is_string()) {
            for (auto& [value, name] : EnumNames<E>::values)
                if (j.get<std::string>() == name) {
                    v = value;
                    return {};
                }
            return MakeError("unknown value '" + j.get<std::string>() + "'");
        }
        if (j.is_number_integer()) {
            for (auto& [value, name] : EnumNames<E>::values)
                if (static_cast<long long>(value) == j.get<long long>()) {
                    v = value;
                    return {};
                }
            return MakeError("unknown value " + j.dump());
        }
        return detail::TypeError("a name", j);
    }
    // The first table entry with the value gives the name. A value missing from the table is
    // written as its number, which Read would refuse.
    static nlohmann::json Write(E v) {
        for (auto& [value, name] : EnumNames<E>::values)
            if (value == v) return name;
        return static_cast<long long>(v);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static Result<void> Read(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) return detail::TypeError("an array", j);
        // The vector gets its full size before any element is read, because a Ref element leaves
        // its address with the context until later. Growing it one element at a time could move
        // the elements and leave those addresses dangling.
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            auto r = FieldCodec<T>::Read(j[i], v[i], ctx);
            // Each level adds its index, so an error in a nested array reads like "[2]: [0]:
            // expected a number, got string".
            if (!r) return MakeError("[" + std::to_string(i) + "]: " + r.error());
        }
        return {};
    }
    static nlohmann::json Write(const std::vector<T>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const T& x : v) a.push_back(FieldCodec<T>::Write(x));
        return a;
    }
    // Elements go through their own codec so that references in the list are remapped. An
    // assignment of the whole vector would skip that.
    static void Copy(std::vector<T>& dst, const std::vector<T>& src, CloneMap& map) {
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) FieldCodec<T>::Copy(dst[i], src[i], map);
    }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static Result<void> Read(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
        // Cleared first, so null, a malformed value or a failed lookup leaves no old reference
        // behind. If both "asset" and "ref" are given, "asset" wins.
        v.reset();
        if (j.is_null()) return {};
        if (!j.is_object()) return detail::TypeError("a reference", j);
        if (auto a = j.find("asset"); a != j.end()) {
            if (!a->is_string()) return MakeError("\"asset\" must be a path");
            auto root = ctx.LoadPrefab(a->get<std::string>());
            if (!root) return MakeError(root.error());
            return Pick(**root, j, v);
        }
        auto r = j.find("ref");
        if (r == j.end() || !r->is_string()) return MakeError("expected {\"ref\": id} or {\"asset\": path}");
        std::string id = r->get<std::string>();
        // The closure runs after this call has returned, so id and spec are copies. The target
        // field and the context are held by address: the field must not move, and the context must
        // live, until the deferred calls have run.
        nlohmann::json spec = j;
        Ref<T>* target = &v;
        ctx.Defer([id, spec, target, &ctx]() -> Result<void> {
            GameObject* o = ctx.FindObject(id);
            if (!o) return MakeError("dangling reference to '" + id + "'");
            return Pick(*o, spec, *target);
        });
        return {};
    }
    static nlohmann::json Write(const Ref<T>& v) {
        T* p = v.get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return {{"object", p->path()}};
        else
            return {{"object", p->gameObject().path()}};
    }
    // If A is cloned with its child B, a reference to B becomes one to B's copy, while a reference
    // to an object outside A is kept. The static_cast relies on the map pairing an object with a
    // copy of the same type.
    static void Copy(Ref<T>& dst, const Ref<T>& src, CloneMap& map) {
        T* p = src.get();
        Object* mapped = p ? map.Find(p) : nullptr;
        dst = mapped ? Ref<T>(static_cast<T*>(mapped)) : src;
    }

private:
    // Takes from the object what T asks for: the object itself, its transform or a component.
    // "component" names which type to look for, which matters when T is a base class of several. A
    // named type that is not a T makes the dynamic_cast null and ends in the same error as a
    // missing component.
    static Result<void> Pick(GameObject& o, const nlohmann::json& spec, Ref<T>& v) {
        if constexpr (std::is_same_v<T, GameObject>) {
            v = Ref<T>(&o);
            return {};
        } else if constexpr (std::is_same_v<T, Transform>) {
            v = Ref<T>(&o.transform());
            return {};
        } else {
            T* found = nullptr;
            if (auto c = spec.find("component"); c != spec.end() && c->is_string()) {
                const TypeInfo* type = FindTypeByName(c->get<std::string>());
                if (!type) return MakeError("unknown component type '" + c->get<std::string>() + "'");
                found = dynamic_cast<T*>(FindComponentOfType(o, *type));
            } else {
                found = o.GetComponent<T>();
            }
            if (!found) return MakeError("'" + o.name + "' has no component of the referenced type");
            v = Ref<T>(found);
            return {};
        }
    }
};

}  // namespace engine

#include "platform/assets/Resources.h"

namespace engine {

// Shared assets (clips, textures, controllers) by resource path.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static Result<void> Read(const nlohmann::json& j, std::shared_ptr<T>& v, LoadContext& ctx) {
        v.reset();
        if (j.is_null()) return {};
        std::string path;
        if (j.is_string())
            path = j.get<std::string>();
        else if (j.is_object() && j.contains("asset") && j["asset"].is_string())
            path = j["asset"].get<std::string>();
        else
            return detail::TypeError("{\"asset\": path}", j);
        // Success can still leave v null, since a loader may treat a missing file as an empty
        // asset.
        auto r = ctx.resources().template Load<T>(path);
        if (!r) return MakeError(r.error());
        v = *r;
        return {};
    }
    static nlohmann::json Write(const std::shared_ptr<T>& v) {
        if (!v) return nullptr;
        return {{"asset", Resources::PathOf(v.get())}};
    }
    // The clone shares the asset with its source; only the pointer is copied.
    static void Copy(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, CloneMap&) { dst = src; }
};

}  // namespace engine

/*
 * Turns a describe function written next to a component class into a TypeInfo that can be used
 * without knowing the class. The macro's static initialiser calls Register, which creates the
 * TypeInfo, lets a TypeBuilder fill it with closures over member pointers, and hands it to the
 * registry. Callers pass a plain Component& and the closures cast it back unchecked, so the
 * component must be of the described type or derived from it.
 */
#pragma once
// The one registry of component types: each type's name, factory,
// scene-settable fields and bound methods. The scene loader, delayed calls,
// SendMessage, button bindings, tween and animation callbacks by name and
// input scripts all look methods up here.
//
// Registration sits next to the class, in its .cpp:
//
//   HOLDOUT_COMPONENT(PlayerFire) {
//       t.base<Behaviour>();
//       t.field("bulletSpeed", &PlayerFire::bulletSpeed);
//       t.method("ThrowGrenade", &PlayerFire::ThrowGrenade);
//   }
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/FieldCodec.h"
#include "platform/core/Arg.h"
#include "platform/core/Component.h"

namespace engine {

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // `arg` has already been converted to the method's kind.
    std::function<Arg(Component&, const Arg&)> call;
};

// The three closures downcast with static_cast, so take a FieldInfo only from the component's own
// type or one of its bases.
struct FieldInfo {
    std::string name;
    std::function<Result<void>(Component&, const nlohmann::json&, LoadContext&)> read;
    std::function<nlohmann::json(const Component&)> write;
    std::function<void(Component& dst, const Component& src, CloneMap&)> copy;
};

struct TypeInfo {
    std::string name;
    std::type_index cpp = typeid(void);
    // Also empty for types without a default constructor, so test it before calling: an empty
    // std::function throws.
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::uint8_t hooks = 0;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // typeid(void) means that no base was declared, which ends every walk up the bases.
    std::type_index baseCpp = typeid(void);

    const TypeInfo* base() const;
    // Own fields and methods first, then the base's.
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    bool IsA(const TypeInfo& other) const;
    // Every field, base first (the order copies and dumps use).
    void AllFields(std::vector<const FieldInfo*>& out) const;

private:
    // Filled in by the const base() on first use and without a lock, so first lookups must not run
    // on several threads at once.
    mutable const TypeInfo* base_ = nullptr;
    mutable bool baseResolved_ = false;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T>
    static bool Register(const char* name, void (*describe)(TypeBuilder<T>&));

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* FindByCpp(std::type_index type) const;
    template <class T>
    const TypeInfo* Of() const { return FindByCpp(typeid(T)); }
    std::vector<const TypeInfo*> All() const;

    TypeInfo& Add(std::unique_ptr<TypeInfo> info);

private:
    // Owns the descriptions; holding them by unique_ptr keeps their addresses fixed, which the
    // TypeInfo pointers handed out and the address comparison in IsA rely on. std::less<> allows
    // lookup by string_view without building a string.
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    // Points at objects owned by byName_.
    std::map<std::type_index, TypeInfo*> byCpp_;
};

namespace detail {

// Maps a method's parameter type to its ArgKind and to the type stored in the Arg. The general
// template is only declared, so binding a method with an unsupported parameter type fails to
// compile.
template <class P>
struct ParamKind;
template <>
struct ParamKind<void> { static constexpr ArgKind kind = ArgKind::None; };
template <>
struct ParamKind<int> { static constexpr ArgKind kind = ArgKind::Int; using Stored = int; };
template <>
struct ParamKind<float> { static constexpr ArgKind kind = ArgKind::Float; using Stored = float; };
template <>
struct ParamKind<bool> { static constexpr ArgKind kind = ArgKind::Bool; using Stored = bool; };
template <>
struct ParamKind<std::string> { static constexpr ArgKind kind = ArgKind::String; using Stored = std::string; };
// The view points into the string held by the Arg, so a bound method that keeps the text must copy
// it.
template <>
struct ParamKind<std::string_view> { static constexpr ArgKind kind = ArgKind::String; using Stored = std::string; };

template <class R>
Arg ToArg(R&& r) {
    using D = std::decay_t<R>;
    // The exact types are tested first because bool is also an integral type and would otherwise
    // come back as an int. Other numbers are converted: a std::uint8_t of 200 becomes the int 200,
    // and a double becomes a float.
    if constexpr (std::is_same_v<D, int> || std::is_same_v<D, float> || std::is_same_v<D, bool> ||
                  std::is_same_v<D, std::string>)
        return Arg{std::forward<R>(r)};
    else if constexpr (std::is_integral_v<D>)
        return Arg{static_cast<int>(r)};
    else if constexpr (std::is_floating_point_v<D>)
        return Arg{static_cast<float>(r)};
    else
        return Arg{};  // results of other types are not passed back
}

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class B>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        // Stores only the type index, as the base may not have registered yet; TypeInfo::base()
        // looks it up later.
        info_.baseCpp = typeid(B);
        return *this;
    }

    // C is deduced apart from T because a pointer to an inherited member names the class that
    // declares it: &AudioSource::SetEnabled has class Behaviour. The assertion then accepts T
    // itself or one of its bases.
    template <class C, class F>
    TypeBuilder& field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) -> Result<void> {
            return FieldCodec<F>::Read(j, static_cast<T&>(c).*member, ctx);
        };
        f.write = [member](const Component& c) { return FieldCodec<F>::Write(static_cast<const T&>(c).*member); };
        f.copy = [member](Component& dst, const Component& src, CloneMap& map) {
            FieldCodec<F>::Copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, map);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field kept behind a getter and setter (e.g. a Behaviour's switch).
    template <class V>
    TypeBuilder& property(const char* name, V (T::*get)() const, void (T::*set)(V)) {
        using F = std::decay_t<V>;
        FieldInfo f;
        f.name = name;
        f.read = [get, set](Component& c, const nlohmann::json& j, LoadContext& ctx) -> Result<void> {
            // Starts from the current value, so whatever the codec leaves untouched is kept; the
            // setter runs only if the read succeeded.
            F v = (static_cast<T&>(c).*get)();
            auto r = FieldCodec<F>::Read(j, v, ctx);
            if (r) (static_cast<T&>(c).*set)(v);
            return r;
        };
        f.write = [get](const Component& c) { return FieldCodec<F>::Write((static_cast<const T&>(c).*get)()); };
        // Copies through the setter, so its side effects also happen on the destination. The clone
        // map is not used: the setter receives just what the source's getter returned.
        f.copy = [get, set](Component& dst, const Component& src, CloneMap&) {
            (static_cast<T&>(dst).*set)((static_cast<const T&>(src).*get)());
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // The four overloads cover methods with no parameter or one, const or not. A void method
    // yields an empty Arg; other results go through ToArg.
    template <class C, class R>
    TypeBuilder& method(const char* name, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        return add(name, ArgKind::None, [fn](Component& c, const Arg&) -> Arg {
            if constexpr (std::is_void_v<R>) {
                (static_cast<T&>(c).*fn)();
                return Arg{};
            } else {
                return detail::ToArg((static_cast<T&>(c).*fn)());
            }
        });
    }

    template <class C, class R>
    TypeBuilder& method(const char* name, R (C::*fn)() const) {
        static_assert(std::is_base_of_v<C, T>);
        return add(name, ArgKind::None, [fn](Component& c, const Arg&) -> Arg {
            if constexpr (std::is_void_v<R>) {
                (static_cast<T&>(c).*fn)();
                return Arg{};
            } else {
                return detail::ToArg((static_cast<T&>(c).*fn)());
            }
        });
    }

    template <class C, class R, class P>
    TypeBuilder& method(const char* name, R (C::*fn)(P)) {
        static_assert(std::is_base_of_v<C, T>);
        using PK = detail::ParamKind<std::remove_cvref_t<P>>;
        return add(name, PK::kind, [fn](Component& c, const Arg& a) -> Arg {
            // Relies on the caller having converted the argument to PK::kind, since std::get
            // throws if another type is held. Stripping const and reference lets a const
            // std::string& parameter bind as String; v is const, so a non-const reference
            // parameter does not compile.
            const auto& v = std::get<typename PK::Stored>(a);
            if constexpr (std::is_void_v<R>) {
                (static_cast<T&>(c).*fn)(v);
                return Arg{};
            } else {
                return detail::ToArg((static_cast<T&>(c).*fn)(v));
            }
        });
    }

    template <class C, class R, class P>
    TypeBuilder& method(const char* name, R (C::*fn)(P) const) {
        static_assert(std::is_base_of_v<C, T>);
        using PK = detail::ParamKind<std::remove_cvref_t<P>>;
        return add(name, PK::kind, [fn](Component& c, const Arg& a) -> Arg {
            const auto& v = std::get<typename PK::Stored>(a);
            if constexpr (std::is_void_v<R>) {
                (static_cast<const T&>(c).*fn)(v);
                return Arg{};
            } else {
                return detail::ToArg((static_cast<const T&>(c).*fn)(v));
            }
        });
    }

private:
    // Appends in call order, and FindMethod returns the first match, so of two methods with one
    // name in the same type the earlier is found.
    TypeBuilder& add(const char* name, ArgKind kind, std::function<Arg(Component&, const Arg&)> call) {
        info_.methods.push_back(MethodInfo{name, kind, std::move(call)});
        return *this;
    }
    TypeInfo& info_;
};

// Returns a bool only so that a static variable can be initialised with the call. The description
// is completed before Add, so the registry does not expose a half-filled type.
template <class T>
bool TypeRegistry::Register(const char* name, void (*describe)(TypeBuilder<T>&)) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cpp = typeid(T);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info->hooks = HooksOf<T>();
    TypeBuilder<T> builder(*info);
    describe(builder);
    Instance().Add(std::move(info));
    return true;
}

}  // namespace engine

// Declares the describe function, registers it from a static initialiser, and ends with the
// function's header so that the braces after the macro become its body. Type is pasted into
// identifiers and also becomes the registered name, so it must be a plain, unqualified class name.
#define HOLDOUT_COMPONENT(Type)                                                            \
    static void HoldoutDescribe_##Type(::engine::TypeBuilder<Type>& t);                   \
    [[maybe_unused]] static const bool holdout_registered_##Type =                         \
        ::engine::TypeRegistry::Register<Type>(#Type, &HoldoutDescribe_##Type);           \
    static void HoldoutDescribe_##Type([[maybe_unused]] ::engine::TypeBuilder<Type>& t)

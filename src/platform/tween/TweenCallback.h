#pragma once
// What a tween calls back (on completion, at each waypoint of a path): a C++
// callable, a callable guarded by the component that owns it, or a bound
// method of a component called by name (so scene content can name it). A
// waypoint callback receives the index of the point reached; a callable or
// method that takes nothing is simply called without it.
//
// A guarded callable or a bound method is skipped once its component is
// gone; a plain callable is always called, so it must not capture anything
// that can die before the tween ends.
//
// Content form: {"ref": id, "component": "Type", "method": "Name"}, or null.
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/assets/FieldCodec.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

struct MethodInfo;

class TweenCallback {
  public:
    TweenCallback() = default;

    template <class F>
    requires std::invocable<F&> &&(!std::invocable<F&, int>)TweenCallback(F fn)
        : fn_([f = std::move(fn)](int) mutable { f(); }) {}
    template <class F>
    requires std::invocable<F&, int> TweenCallback(F fn) : fn_(std::move(fn)) {}

    // Called only while `owner` lives.
    template <class F>
    requires std::invocable<F&> || std::invocable<F&, int> TweenCallback(Component& owner, F fn)
        : TweenCallback(std::move(fn)) {
        owner_ = Ref<Component>(owner);
        guarded_ = true;
    }
    // The method bound under `method` on `target`'s type.
    TweenCallback(Component& target, std::string_view method);

    bool empty() const { return !fn_ && !bound_ && method_.empty(); }
    explicit operator bool() const { return !empty(); }

    // Calls it (a bound method that takes an argument gets `index`; one that
    // takes none is called without). Returns false when nothing was called.
    bool Call() const;
    bool Call(int index) const;

    const Ref<Component>& owner() const { return owner_; }
    const std::string& method() const;

  private:
    friend struct FieldCodec<TweenCallback>;
    bool Dispatch(int index, bool hasIndex) const;

    std::function<void(int)> fn_;
    Ref<Component> owner_;
    // A name the owner's type binds is kept as that method's own, so making
    // a callback in play copies no text; any other name is kept as given.
    const MethodInfo* bound_ = nullptr;
    std::string method_;
    bool guarded_ = false;
};

template <>
struct FieldCodec<TweenCallback> {
    static Result<void> Read(const nlohmann::json& j, TweenCallback& v, LoadContext& ctx);
    static nlohmann::json Write(const TweenCallback& v);
    static void Copy(TweenCallback& dst, const TweenCallback& src, CloneMap& map);
};

}  // namespace engine

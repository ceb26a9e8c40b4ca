/*
 * Runs the callbacks that tweens fire and converts them to and from JSON. Both Call overloads meet
 * in Dispatch, which prefers a method name and falls back to the C++ callable. The codec stores
 * just the owner reference and the method name, so a C++ callable is written as null.
 */
#include "platform/tween/TweenCallback.h"

#include "platform/assets/TypeRegistry.h"

namespace engine {

TweenCallback::TweenCallback(Component& target, std::string_view method)
    : owner_(target), guarded_(true) {
    if (!method.empty() && target.type()) bound_ = target.type()->FindMethod(method);
    // A name the type does not bind is kept as text, and Dispatch still passes it to CallMethod.
    if (!bound_) method_ = std::string(method);
}

const std::string& TweenCallback::method() const {
    return bound_ ? bound_->name : method_;
}

bool TweenCallback::Call() const {
    return Dispatch(0, false);
}
bool TweenCallback::Call(int index) const {
    return Dispatch(index, true);
}

bool TweenCallback::Dispatch(int index, bool hasIndex) const {
    Component* owner = owner_.get();
    // The constructor and Read set guarded_ along with a method name, so the named branch below
    // cannot be reached with a null owner.
    if (guarded_ && !owner) return false;
    if (const std::string& name = method(); !name.empty()) {
        // A waypoint handler may or may not care which point was reached.
        const MethodInfo* m = owner->type() ? owner->type()->FindMethod(name) : nullptr;
        const bool wantsIndex = hasIndex && m && m->arg != ArgKind::None;
        return owner->CallMethod(name, wantsIndex ? Arg{index} : Arg{});
    }
    if (!fn_) return false;
    fn_(index);
    return true;
}

Result<void> FieldCodec<TweenCallback>::Read(const nlohmann::json& j, TweenCallback& v,
                                             LoadContext& ctx) {
    // Reset first, so null content gives an empty callback instead of keeping the old one.
    v = TweenCallback();
    if (j.is_null()) return {};
    if (!j.is_object()) return detail::TypeError("{\"ref\", \"component\", \"method\"}", j);
    auto m = j.find("method");
    if (m == j.end() || !m->is_string() || m->get<std::string>().empty())
        return MakeError("a callback needs a \"method\" name");
    if (!j.contains("component")) return MakeError("a callback needs the \"component\" type");
    v.method_ = m->get<std::string>();
    v.guarded_ = true;
    return FieldCodec<Ref<Component>>::Read(j, v.owner_, ctx);
}

nlohmann::json FieldCodec<TweenCallback>::Write(const TweenCallback& v) {
    if (v.method().empty()) return nullptr;
    nlohmann::json j = FieldCodec<Ref<Component>>::Write(v.owner_);
    if (j.is_null()) j = nlohmann::json::object();
    j["method"] = v.method();
    return j;
}

void FieldCodec<TweenCallback>::Copy(TweenCallback& dst, const TweenCallback& src, CloneMap& map) {
    // This leaves dst with the source's owner; the next step sets owner_ again through the clone
    // map.
    dst = src;
    FieldCodec<Ref<Component>>::Copy(dst.owner_, src.owner_, map);
}

}  // namespace engine

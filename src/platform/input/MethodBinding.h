#pragma once
// A call set in content: a method of a component, by name, with an optional
// string argument. Buttons run their bindings when clicked. In a file:
//
//   {"ref": "menu", "component": "MainMenu", "method": "SelectLevel", "arg": "3"}
//
// (the form of the other callbacks that content names, plus the argument).
// Without "component" the target is the first component of the object
// whose type has the method. Loading checks that the method exists; the
// argument is converted to the method's kind when the call is made (a
// decimal string reaches an int method as that number).
#include <string>

#include "platform/assets/FieldCodec.h"
#include "platform/core/Component.h"

namespace engine {

struct MethodBinding {
    Ref<Component> target;
    std::string method;
    std::string argument;
    bool hasArgument = false;

    // Calls the method; false when the target is gone or the call did not
    // fit (logged by the call).
    bool Invoke() const;
};

template <>
struct FieldCodec<MethodBinding> {
    static Result<void> Read(const nlohmann::json& j, MethodBinding& v, LoadContext& ctx);
    static nlohmann::json Write(const MethodBinding& v);
    static void Copy(MethodBinding& dst, const MethodBinding& src, CloneMap& map);
};

}  // namespace engine

/*
 * Feeds a parsed script to the running engine, keeping one index into the list so that each action
 * is applied once and in order. Validate must have passed before the script plays: Apply looks
 * component types up again and uses the result without a null test. A hook at the start of each
 * frame runs ApplyDue, which hands due actions to Apply. Sticks, buttons and clicks then go
 * through InputBridge, while a call runs the component's method directly. A target that cannot be
 * found gives a warning, and the run goes on.
 */
#include "app/ScriptPlayer.h"

#include "app/InputBridge.h"
#include "app/InputRecorder.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace app {

using namespace engine;

ScriptPlayer::ScriptPlayer(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {
    // Before every input backend (they run at order 0 and later).
    hook_ = Engine::Get().AddHook(HookPhase::FrameBegin, -1000, [this] { ApplyDue(); });
}

ScriptPlayer::~ScriptPlayer() {
    // The hook holds a pointer to this player, so it must be removed before the player is gone,
    // unless the engine went first.
    if (Engine::HasInstance()) Engine::Get().RemoveHook(hook_);
}

Result<void> ScriptPlayer::Validate(const std::vector<ScriptAction>& actions,
                                    const std::string& fileName) {
    for (const ScriptAction& a : actions) {
        // Click paths are not checked here, since which objects exist depends on the scene at that
        // moment; Apply warns about those.
        if (a.kind != ScriptAction::Kind::Call) continue;
        auto fail = [&](const std::string& why) {
            return MakeError(fileName + ":" + std::to_string(a.line) + ": " + why);
        };
        const TypeInfo* type = TypeRegistry::Instance().Find(a.component);
        if (!type) return fail("no component type '" + a.component + "'");
        const MethodInfo* m = type->FindMethod(a.method);
        if (!m) return fail(a.component + " has no method '" + a.method + "'");
        if (m->arg != ArgKind::None && !a.hasArg)
            return fail(a.component + "." + a.method + " needs " + ArgKindName(m->arg));
        if (m->arg == ArgKind::None && a.hasArg)
            return fail(a.component + "." + a.method + " takes no argument");
        // A trial conversion whose result is dropped: it finds a bad argument before the run
        // starts, and Apply later passes the raw text again.
        if (a.hasArg)
            if (auto c = ConvertArg(Arg{a.arg}, m->arg); !c) return fail(c.error());
    }
    return {};
}

void ScriptPlayer::ApplyDue() {
    // Read once, so one time decides for the whole pass. The slack of 1e-9 s absorbs rounding in a
    // clock summed from frame times: an action at 0.1 still runs when the clock reads
    // 0.09999999999, not a frame later.
    const double now = Time::unscaledTimeAsDouble();
    while (next_ < actions_.size() && actions_[next_].time <= now + 1e-9) Apply(actions_[next_++]);
}

namespace {

// The first active component of `type` on an active object, in creation order.
Component* FirstActive(const TypeInfo& type) {
    Engine& e = Engine::Get();
    // The active scene comes first, so a persistent object is chosen only when that scene has no
    // match.
    for (Scene* s : {&e.activeScene(), &e.persistentScene()})
        for (auto& o : s->objects())
            if (o->activeInHierarchy())
                if (Component* c = o->GetComponent(type)) return c;
    return nullptr;
}

}  // namespace

void ScriptPlayer::Apply(const ScriptAction& a) {
    using K = ScriptAction::Kind;
    switch (a.kind) {
        case K::Move:
            InputBridge::Move(a.x, a.y);
            break;
        case K::Aim:
            InputBridge::Aim(a.x, a.y, true);
            break;
        case K::AimOff:
            InputBridge::Aim(0, 0, false);
            break;
        case K::Grenade:
            InputBridge::Grenade();
            break;
        case K::KeyBack:
            InputBridge::Back();
            break;
        case K::Quit:
            // Nothing stops the loop in ApplyDue here, so later actions due in the same frame are
            // still applied.
            quit_ = true;
            Engine::Get().RequestQuit();
            break;
        case K::Click: {
            GameObject* o = GameObject::Find(a.path);
            if (!o) {
                Log::Warn("script line ", a.line, ": no active object '", a.path, "' to click");
                break;
            }
            InputBridge::Click(*o);
            break;
        }
        case K::Call: {
            const TypeInfo* type = TypeRegistry::Instance().Find(a.component);
            Component* c = nullptr;
            if (a.path.empty()) {
                c = FirstActive(*type);
            } else if (GameObject* o = GameObject::Find(a.path)) {
                c = o->GetComponent(*type);
            }
            if (!c) {
                Log::Warn("script line ", a.line, ": no active ", a.component,
                          a.path.empty() ? std::string() : " on '" + a.path + "'");
                break;
            }
            // Made only once the target is found, so a skipped call is not recorded. It must stay
            // alive through CallMethod, because clicks made while it exists are left out of the
            // record.
            InputRecorder::Call recorded(a.path, a.component, a.method,
                                         a.hasArg ? &a.arg : nullptr);
            c->CallMethod(a.method, a.hasArg ? Arg{a.arg} : Arg{});
            break;
        }
    }
}

}  // namespace app

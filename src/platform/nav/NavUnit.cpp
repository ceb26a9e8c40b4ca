#include "platform/nav/NavUnit.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMover.h"
#include "platform/nav/NavWorld.h"

namespace engine {

void NavUnit::MoveTo(const Vector3& point, bool append) {
    if (!mover_) moverSearched_ = false;
    if (append && hasOrder()) {
        points_.push_back(point);  // the current leg's path stays valid
        return;
    }
    points_.clear();
    next_ = 0;
    points_.push_back(point);
    path_.clear();
    pathIndex_ = 0;
    state_ = NavUnitState::Moving;
    needsPlan_ = true;
    stopPending_ = false;  // a re-order right after arriving must not halt the mover
}

void NavUnit::Wait() {
    waiting_ = true;
}

void NavUnit::Resume() {
    if (!waiting_) return;
    waiting_ = false;
    // The unit may have been pushed anywhere meanwhile.
    if (hasOrder()) needsPlan_ = true;
}

void NavUnit::Stop() {
    points_.clear();
    next_ = 0;
    path_.clear();
    pathIndex_ = 0;
    waiting_ = false;
    needsPlan_ = false;
    state_ = NavUnitState::Idle;
    velocity_ = Vector3(0.0f);
    stopPending_ = true;
}

std::vector<Vector3> NavUnit::remainingPoints() const {
    if (!hasOrder()) return {};
    return std::vector<Vector3>(points_.begin() + static_cast<std::ptrdiff_t>(next_),
                                points_.end());
}

Vector3 NavUnit::destination() const {
    return hasOrder() ? points_.back() : transform().position();
}

void NavUnit::OnEnable() {
    // Room for the usual smoothed path and a few queued points up front, so
    // that steering a warm crowd never grows them.
    if (path_.capacity() == 0) path_.reserve(32);
    if (points_.capacity() == 0) points_.reserve(4);
    NavWorld::Get().AddUnit(*this);
    // Time passed while switched off; the old path may start somewhere else.
    if (hasOrder()) needsPlan_ = true;
}

void NavUnit::OnDisable() {
    if (!Engine::HasInstance()) return;
    if (NavWorld* world = Engine::Get().FindSubsystem<NavWorld>()) world->RemoveUnit(*this);
    velocity_ = Vector3(0.0f);
}

NavMover* NavUnit::FindMover() {
    if (mover_ && moverComponent_) return mover_;
    if (moverSearched_ && !mover_) {
        // Looking again every step would cost a scan per unit; a mover added
        // later is found at the next order.
        return nullptr;
    }
    mover_ = nullptr;
    moverComponent_.reset();
    moverSearched_ = true;
    for (const auto& c : gameObject().components()) {
        if (auto* m = dynamic_cast<NavMover*>(c.get())) {
            mover_ = m;
            moverComponent_ = c.get();
            break;
        }
    }
    return mover_;
}

NavUnit& GetUnit(GameObject& object) {
    if (NavUnit* unit = object.GetComponent<NavUnit>()) return *unit;
    return *object.AddComponent<NavUnit>();
}

NavUnit& GetUnit(Component& component) {
    return GetUnit(component.gameObject());
}

HOLDOUT_COMPONENT(NavUnit) {
    t.base<Behaviour>();
    t.field("speed", &NavUnit::speed);
    t.field("angularSpeed", &NavUnit::angularSpeed);
    t.field("radius", &NavUnit::radius);
    t.field("arrivalDistance", &NavUnit::arrivalDistance);
    t.field("stuckTime", &NavUnit::stuckTime);
    t.field("separation", &NavUnit::separation);
    t.method("Wait", &NavUnit::Wait);
    t.method("Resume", &NavUnit::Resume);
    t.method("Stop", &NavUnit::Stop);
}

}  // namespace engine

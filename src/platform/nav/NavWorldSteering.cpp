// The steering step of NavWorld: planning on demand, path following with
// separation, mover calls and the step's events.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMover.h"
#include "platform/nav/NavUnit.h"
#include "platform/nav/NavWorld.h"

namespace engine {
namespace {

Vector3 Flat(const Vector3& v) {
    return Vector3(v.x, 0.0f, v.z);
}
float FlatDistance(const Vector3& a, const Vector3& b) {
    return glm::length(Flat(a - b));
}

// A mover that is a switched-off behaviour is as good as none: a dead zombie's
// mover must not keep walking its body.
// Asked twice a step of every unit: the engine's per-type answer, not a
// dynamic_cast.
bool MoverOn(const NavUnit& unit, Component* mover) {
    (void)unit;
    const auto* b = mover ? detail::CastComponent<Behaviour>(mover) : nullptr;
    return !b || b->isActiveAndEnabled();
}

}  // namespace

void NavWorld::Step(float dt) {
    if (!(dt > 0.0f)) return;
    RebuildHash();
    stepping_ = true;
    // Index loop: a mover may switch units on (appended) or off (nulled) meanwhile.
    for (std::size_t i = 0; i < units_.size(); ++i)
        if (NavUnit* u = units_[i]) SteerUnit(*u, dt);
    stepping_ = false;
    units_.erase(std::remove(units_.begin(), units_.end(), nullptr), units_.end());
    for (std::size_t i = 0; i < units_.size(); ++i) units_[i]->slot_ = static_cast<std::int32_t>(i);
    bus_.Deliver();
}

void NavWorld::SteerUnit(NavUnit& u, float dt) {
    NavMover* mover = u.FindMover();
    const bool moverOn = mover && MoverOn(u, u.moverComponent_.get());
    if (u.stopPending_) {
        u.stopPending_ = false;
        if (moverOn) mover->Stop();
    }
    if (u.waiting_) {
        u.velocity_ = Vector3(0.0f);
        if (moverOn) mover->Move(Vector3(0.0f), dt);
        return;
    }
    if (u.needsPlan_ && u.hasOrder()) PlanUnit(u);
    // Grids built (or removed) since the last try may have opened a route.
    if (u.state_ == NavUnitState::Blocked && lattice_->Revision() != u.plannedRevision_)
        PlanUnit(u);
    if (u.state_ != NavUnitState::Moving || u.path_.empty()) return;
    FollowPath(u, dt);
}

void NavWorld::PlanUnit(NavUnit& u) {
    u.needsPlan_ = false;
    const Vector3 pos = u.transform().position();
    const Vector3 to = u.points_[u.next_];
    const PathStatus status = FindPath(pos, to, u.path_);
    if (status != PathStatus::Found) {
        u.state_ = NavUnitState::Blocked;
        u.plannedRevision_ = lattice_->Revision();
        u.path_.clear();
        u.pathIndex_ = 0;
        Post(u, NavEventKind::NoRoute, to);
        return;
    }
    // Walk from where the unit stands, and to the point itself when its cell
    // was reachable (else to the centre of the nearest reachable cell).
    if (u.path_.size() == 1) u.path_.push_back(u.path_.front());
    u.path_.front() = Vector3(pos.x, to.y, pos.z);
    if (result_.goal == lattice_->CellAt(to)) u.path_.back() = to;
    u.pathIndex_ = 1;
    u.pathRemaining_ = 0.0f;
    for (std::size_t i = 2; i < u.path_.size(); ++i)
        u.pathRemaining_ += FlatDistance(u.path_[i - 1], u.path_[i]);
    u.state_ = NavUnitState::Moving;
    u.bestDistance_ = FLT_MAX;
    u.sinceProgress_ = 0.0f;
}

void NavWorld::FollowPath(NavUnit& u, float dt) {
    const Vector3 pos = u.transform().position();
    const Vector3& goal = u.path_.back();
    const float toGoal = FlatDistance(pos, goal);
    if (toGoal <= u.arrivalDistance) {
        Arrive(u);
        return;
    }
    // Corners are passed close, not hit: a crowd never lets every unit onto one spot.
    const float corner = std::max(0.05f, std::min(u.arrivalDistance, 0.5f * lattice_->CellSize()));
    while (u.pathIndex_ + 1 < u.path_.size() &&
           FlatDistance(pos, u.path_[u.pathIndex_]) <= corner) {
        ++u.pathIndex_;
        u.pathRemaining_ -= FlatDistance(u.path_[u.pathIndex_ - 1], u.path_[u.pathIndex_]);
    }
    const Vector3 toCorner = Flat(u.path_[u.pathIndex_] - pos);
    const float d = glm::length(toCorner);
    const Vector3 dir = d > 1e-6f ? toCorner / d : Vector3(0.0f);
    const bool last = u.pathIndex_ + 1 == u.path_.size();
    // On the last leg, no faster than lands exactly on the point this step.
    const float want = last ? std::min(u.speed, toGoal / dt) : u.speed;
    Vector3 v = dir * want;
    if (u.separation > 0.0f) v += Separation(u, pos) * (u.speed * u.separation);
    v.y = 0.0f;
    const float len = glm::length(v);
    if (len > u.speed && len > 0.0f) v *= u.speed / len;
    Drive(u, v, dir, dt);
    WatchProgress(u, dt);
}

void NavWorld::Drive(NavUnit& u, const Vector3& velocity, const Vector3& facing, float dt) {
    u.velocity_ = velocity;
    if (NavMover* mover = u.FindMover()) {
        if (!MoverOn(u, u.moverComponent_.get())) return;
        mover->Move(velocity, dt);
        mover->Rotate(facing, u.angularSpeed, dt);
        return;
    }
    Transform& t = u.transform();
    Quaternion rotation = t.rotation();
    if (glm::dot(facing, facing) > 1e-8f)
        rotation = math::RotateTowards(rotation, math::LookRotation(facing),
                                       u.angularSpeed * math::kRad2Deg * dt);
    t.SetPositionAndRotation(t.position() + velocity * dt, rotation);
}

void NavWorld::WatchProgress(NavUnit& u, float dt) {
    const Vector3 pos = u.transform().position();
    const float remaining = FlatDistance(pos, u.path_[u.pathIndex_]) + u.pathRemaining_;
    const float step = std::min(0.25f, 0.1f * u.speed);
    if (remaining <= u.bestDistance_ - step) {
        u.bestDistance_ = remaining;
        u.sinceProgress_ = 0.0f;
        return;
    }
    u.sinceProgress_ += dt;
    if (u.sinceProgress_ < u.stuckTime) return;
    u.sinceProgress_ = 0.0f;
    u.needsPlan_ = true;
    Post(u, NavEventKind::Stuck, u.points_[u.next_]);
}

void NavWorld::Arrive(NavUnit& u) {
    const Vector3 point = u.points_[u.next_];
    ++u.next_;
    u.velocity_ = Vector3(0.0f);
    u.path_.clear();
    u.pathIndex_ = 0;
    if (u.next_ < u.points_.size()) {
        u.needsPlan_ = true;
        Post(u, NavEventKind::WaypointReached, point);
        return;
    }
    u.points_.clear();
    u.next_ = 0;
    u.state_ = NavUnitState::Idle;
    // Told at the next step, so a handler that re-orders at once spares the mover a halt.
    u.stopPending_ = true;
    Post(u, NavEventKind::DestinationReached, point);
}

void NavWorld::Post(NavUnit& u, NavEventKind kind, const Vector3& point) {
    bus_.Post(NavEvent{&u.gameObject(), kind, point, false});
}

std::uint32_t NavWorld::BucketOf(std::int32_t cx, std::int32_t cz) const {
    const auto h =
        static_cast<std::uint32_t>(cx) * 73856093u ^ static_cast<std::uint32_t>(cz) * 19349663u;
    return h & static_cast<std::uint32_t>(bucketCount_.size() - 1);
}

void NavWorld::RebuildHash() {
    hashScratch_.clear();
    float maxRadius = 0.01f;
    for (const NavUnit* u : units_) {
        if (!u) continue;
        hashScratch_.push_back(HashEntry{0, 0, u, u->transform().position(), u->radius});
        maxRadius = std::max(maxRadius, u->radius);
    }
    // Neighbours closer than two radii then lie in the 3 x 3 cells around a unit.
    hashCell_ = 2.0f * maxRadius;
    std::size_t size = 16;
    while (size < 2 * hashScratch_.size()) size *= 2;
    bucketCount_.assign(size, 0);
    bucketStart_.assign(size, 0);
    for (HashEntry& e : hashScratch_) {
        e.cx = static_cast<std::int32_t>(std::floor(e.position.x / hashCell_));
        e.cz = static_cast<std::int32_t>(std::floor(e.position.z / hashCell_));
        ++bucketCount_[BucketOf(e.cx, e.cz)];
    }
    std::uint32_t end = 0;
    for (std::size_t b = 0; b < size; ++b) bucketStart_[b] = (end += bucketCount_[b]);
    hash_.resize(hashScratch_.size());
    for (const HashEntry& e : hashScratch_) hash_[--bucketStart_[BucketOf(e.cx, e.cz)]] = e;
}

Vector3 NavWorld::Separation(const NavUnit& u, const Vector3& pos) const {
    Vector3 push(0.0f);
    const auto cx = static_cast<std::int32_t>(std::floor(pos.x / hashCell_));
    const auto cz = static_cast<std::int32_t>(std::floor(pos.z / hashCell_));
    for (std::int32_t dz = -1; dz <= 1; ++dz) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            const std::uint32_t b = BucketOf(cx + dx, cz + dz);
            const std::uint32_t begin = bucketStart_[b];
            for (std::uint32_t i = begin; i < begin + bucketCount_[b]; ++i) {
                const HashEntry& e = hash_[i];
                // Another cell may share the bucket; it is visited on its own turn.
                if (e.unit == &u || e.cx != cx + dx || e.cz != cz + dz) continue;
                Vector3 away = Flat(pos - e.position);
                const float reach = u.radius + e.radius;
                const float d2 = glm::dot(away, away);
                if (d2 >= reach * reach) continue;
                float dist = std::sqrt(d2);
                if (dist < 1e-4f) {
                    // Units on one spot part along x, each to its own side.
                    away = Vector3(&u < e.unit ? -1.0f : 1.0f, 0.0f, 0.0f);
                    dist = 1.0f;
                }
                // Three times the overlap: strong enough that a unit pressing
                // towards a point its neighbour stands on stops short of half
                // overlapping it.
                push += away / dist * (3.0f * (1.0f - std::sqrt(d2) / reach));
            }
        }
    }
    return push;
}

}  // namespace engine

#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/physics/Collider.h"

namespace engine {

void ContactTracker::Begin() {
    raw_.clear();
}

void ContactTracker::Add(Collider* a, std::uint32_t serialA, Collider* b, std::uint32_t serialB,
                         bool trigger, const ContactPoint* point, const Vector3& relativeVelocity,
                         bool swept) {
    Raw r{};
    r.seq = static_cast<std::uint32_t>(raw_.size());
    r.trigger = trigger;
    r.hasPoint = point != nullptr;
    r.swept = swept;
    r.relativeVelocity = relativeVelocity;
    if (point) r.point = *point;
    // Keep every pair in one orientation (lower serial first) so that the
    // same two colliders always meet under the same key.
    if (serialA > serialB) {
        std::swap(a, b);
        std::swap(serialA, serialB);
        r.relativeVelocity = -relativeVelocity;
        if (point) {
            r.point.normal = -point->normal;
            std::swap(r.point.thisCollider, r.point.otherCollider);
        }
    }
    r.key = (std::uint64_t{serialA} << 32) | serialB;
    r.a = a;
    r.b = b;
    raw_.push_back(r);
}

void ContactTracker::Group() {
    // Within a pair: the swept point, then the deepest; insertion order
    // breaks ties, which keeps the result independent of the sort's choices.
    std::sort(raw_.begin(), raw_.end(), [](const Raw& x, const Raw& y) {
        if (x.key != y.key) return x.key < y.key;
        if (x.hasPoint != y.hasPoint) return x.hasPoint;
        if (x.swept != y.swept) return x.swept;
        if (x.point.separation != y.point.separation)
            return x.point.separation < y.point.separation;
        return x.seq < y.seq;
    });
    next_.clear();
    points_.clear();
    ranges_.clear();
    velocities_.clear();
    for (std::size_t i = 0; i < raw_.size();) {
        std::size_t j = i;
        bool trigger = false;
        auto first = static_cast<std::uint32_t>(points_.size());
        for (; j < raw_.size() && raw_[j].key == raw_[i].key; ++j) {
            trigger = trigger || raw_[j].trigger;
            if (raw_[j].hasPoint) points_.push_back(raw_[j].point);
        }
        next_.push_back(
            Pair{raw_[i].key, Ref<Collider>(raw_[i].a), Ref<Collider>(raw_[i].b), trigger});
        ranges_.emplace_back(first, static_cast<std::uint32_t>(points_.size()) - first);
        velocities_.push_back(raw_[i].relativeVelocity);
        i = j;
    }
}

ContactEvent* ContactTracker::Emit(std::vector<ContactEvent>& events, ContactEvent::Kind kind,
                                   const Pair& p) {
    if (!p.a || !p.b) return nullptr;
    ContactEvent& e = events.emplace_back();
    e.kind = kind;
    e.a = p.a;
    e.b = p.b;
    return &e;
}

void ContactTracker::Finish(std::vector<ContactEvent>& events) {
    using K = ContactEvent::Kind;
    events.clear();
    Group();
    std::size_t i = 0, j = 0;
    while (i < pairs_.size() || j < next_.size()) {
        bool takeOld = j == next_.size() || (i < pairs_.size() && pairs_[i].key < next_[j].key);
        bool takeNew = i == pairs_.size() || (j < next_.size() && next_[j].key < pairs_[i].key);
        if (takeOld) {
            if (pairs_[i].trigger) Emit(events, K::TriggerExit, pairs_[i]);
            ++i;
            continue;
        }
        const Pair& now = next_[j];
        bool wasTrigger = !takeNew && pairs_[i].trigger;
        bool wasSolid = !takeNew && !pairs_[i].trigger;
        if (now.trigger) {
            Emit(events, wasTrigger ? K::TriggerStay : K::TriggerEnter, now);
        } else {
            // A pair that turned from trigger to solid leaves the trigger
            // volume and hits in the same step.
            if (wasTrigger) Emit(events, K::TriggerExit, now);
            if (!wasSolid && ranges_[j].second > 0) {
                if (ContactEvent* e = Emit(events, K::CollisionEnter, now)) {
                    e->firstPoint = ranges_[j].first;
                    e->pointCount = ranges_[j].second;
                    e->relativeVelocity = velocities_[j];
                }
            }
        }
        if (!takeNew) ++i;
        ++j;
    }
    pairs_.swap(next_);
}

void ContactTracker::Forget(std::uint32_t serial, std::vector<PendingExit>& exits) {
    auto touches = [serial](const Pair& p) {
        return static_cast<std::uint32_t>(p.key >> 32) == serial ||
               static_cast<std::uint32_t>(p.key & 0xFFFFFFFFu) == serial;
    };
    for (const Pair& p : pairs_) {
        if (!touches(p) || !p.trigger) continue;
        bool aLeaves = static_cast<std::uint32_t>(p.key >> 32) == serial;
        exits.push_back(PendingExit{aLeaves ? p.b : p.a, aLeaves ? p.a : p.b});
    }
    std::erase_if(pairs_, touches);
}

}  // namespace engine

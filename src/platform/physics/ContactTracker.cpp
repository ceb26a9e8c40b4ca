#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <bit>
#include <cassert>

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

namespace {

constexpr int kSeqBits = 30;

// Orders as the floats do (a zero of either sign counts as one).
std::uint32_t SortableBits(float f) {
    const auto u = std::bit_cast<std::uint32_t>(f == 0.0f ? 0.0f : f);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

}  // namespace

void ContactTracker::Group() {
    // Within a pair: the swept point, then the deepest; insertion order
    // breaks ties, which keeps the result independent of the sort's choices.
    assert(raw_.size() < (std::size_t{1} << kSeqBits));
    order_.clear();
    for (const Raw& r : raw_) {
        const std::uint64_t rest =
            (std::uint64_t{!r.hasPoint} << 63) | (std::uint64_t{!r.swept} << 62) |
            (std::uint64_t{SortableBits(r.point.separation)} << kSeqBits) | r.seq;
        order_.push_back(Order{r.key, rest});
    }
    std::sort(order_.begin(), order_.end(), [](const Order& x, const Order& y) {
        return x.key != y.key ? x.key < y.key : x.rest < y.rest;
    });
    auto at = [this](std::size_t i) -> const Raw& {
        return raw_[order_[i].rest & ((std::uint64_t{1} << kSeqBits) - 1)];
    };
    next_.clear();
    points_.clear();
    ranges_.clear();
    velocities_.clear();
    for (std::size_t i = 0; i < order_.size();) {
        const Raw& head = at(i);
        std::size_t j = i;
        bool trigger = false;
        auto first = static_cast<std::uint32_t>(points_.size());
        for (; j < order_.size() && order_[j].key == head.key; ++j) {
            const Raw& r = at(j);
            trigger = trigger || r.trigger;
            if (r.hasPoint) points_.push_back(r.point);
        }
        next_.push_back(Pair{head.key, Ref<Collider>(head.a), Ref<Collider>(head.b), trigger});
        ranges_.emplace_back(first, static_cast<std::uint32_t>(points_.size()) - first);
        velocities_.push_back(head.relativeVelocity);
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

#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "platform/physics/Collider.h"

namespace engine {

void ContactTracker::Begin(const PointSource* source) {
    source_ = source;
    raw_.clear();
    lone_.clear();
}

namespace {

// Keep every pair in one orientation (lower serial first) so that the same
// two colliders always meet under the same key. Returns whether a and b
// were swapped.
bool Turn(Collider*& a, std::uint32_t& serialA, Collider*& b, std::uint32_t& serialB) {
    if (serialA <= serialB) return false;
    std::swap(a, b);
    std::swap(serialA, serialB);
    return true;
}

// A point handed in from the other collider's view, in this one's.
void TurnPoint(ContactPoint& p) {
    p.normal = -p.normal;
    std::swap(p.thisCollider, p.otherCollider);
}

}  // namespace

void ContactTracker::Add(Collider* a, std::uint32_t serialA, Collider* b, std::uint32_t serialB,
                         bool trigger, const ContactPoint* point, const Vector3& relativeVelocity,
                         bool swept) {
    Raw r{};
    r.turned = Turn(a, serialA, b, serialB);
    r.key = (std::uint64_t{serialA} << 32) | serialB;
    r.a = a;
    r.b = b;
    r.relativeVelocity = r.turned ? -relativeVelocity : relativeVelocity;
    r.trigger = trigger;
    r.swept = swept;
    r.hasPoint = point != nullptr;
    if (point) {
        r.point = static_cast<std::uint32_t>(lone_.size());
        lone_.push_back(*point);
        if (r.turned) TurnPoint(lone_.back());
    }
    raw_.push_back(r);
}

void ContactTracker::AddGroup(Collider* a, std::uint32_t serialA, Collider* b,
                              std::uint32_t serialB, const void* group,
                              const Vector3& relativeVelocity) {
    assert(source_ && group);
    Raw r{};
    r.turned = Turn(a, serialA, b, serialB);
    r.key = (std::uint64_t{serialA} << 32) | serialB;
    r.a = a;
    r.b = b;
    r.group = group;
    r.relativeVelocity = r.turned ? -relativeVelocity : relativeVelocity;
    r.hasPoint = true;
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
    assert(raw_.size() < (std::size_t{1} << 32));
    order_.clear();
    // The trigger flag rides below the index, so the walk below need not
    // go back to the raws for it.
    for (std::size_t i = 0; i < raw_.size(); ++i)
        order_.push_back(Order{raw_[i].key, (std::uint64_t{i} << 1) | raw_[i].trigger});
    // Ties in the key keep the order handed in, which the points' order
    // within a pair falls back on.
    std::sort(order_.begin(), order_.end(), [](const Order& x, const Order& y) {
        return x.key != y.key ? x.key < y.key : x.seq < y.seq;
    });
    next_.clear();
    heads_.clear();
    ranges_.clear();
    points_.clear();
    for (std::size_t i = 0; i < order_.size();) {
        const Raw& head = raw_[order_[i].seq >> 1];
        std::size_t j = i;
        bool trigger = false;
        for (; j < order_.size() && order_[j].key == head.key; ++j)
            trigger = trigger || (order_[j].seq & 1);
        next_.push_back(Pair{head.key, {}, {}, trigger});
        heads_.emplace_back(head.a, head.b);
        ranges_.emplace_back(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j - i));
        i = j;
    }
}

Vector3 ContactTracker::CollectPoints(std::size_t j) {
    // Within a pair: the swept point, then the deepest; the order handed in
    // breaks ties, which keeps the result independent of the sort's choices.
    candidates_.clear();
    std::uint64_t seq = 0;
    auto add = [&](const ContactPoint& p, std::uint32_t raw, bool hasPoint, bool swept) {
        assert(seq < (std::uint64_t{1} << kSeqBits));
        const std::uint64_t rest = (std::uint64_t{!hasPoint} << 63) |
                                   (std::uint64_t{!swept} << 62) |
                                   (std::uint64_t{SortableBits(p.separation)} << kSeqBits) | seq++;
        candidates_.push_back(Candidate{rest, p, raw});
    };
    const auto [first, count] = ranges_[j];
    for (std::uint32_t k = first; k < first + count; ++k) {
        const auto index = static_cast<std::uint32_t>(order_[k].seq >> 1);
        const Raw& r = raw_[index];
        if (r.group) {
            read_.clear();
            source_->ReadPoints(r.group, read_);
            for (ContactPoint& p : read_) {
                // Read in the view of the a handed in, before the turn.
                p.thisCollider = r.turned ? r.b : r.a;
                p.otherCollider = r.turned ? r.a : r.b;
                if (r.turned) TurnPoint(p);
                add(p, index, true, false);
            }
        } else {
            add(r.hasPoint ? lone_[r.point] : ContactPoint{}, index, r.hasPoint, r.swept);
        }
    }
    std::sort(candidates_.begin(), candidates_.end(),
              [](const Candidate& x, const Candidate& y) { return x.rest < y.rest; });
    for (const Candidate& c : candidates_)
        if (!(c.rest >> 63)) points_.push_back(c.point);
    return candidates_.empty() ? Vector3(0.0f) : raw_[candidates_.front().raw].relativeVelocity;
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
        Pair& now = next_[j];
        // One key is one pair of colliders for as long as both stay in the
        // world: a pair touching on keeps its handles.
        if (takeNew) {
            now.a = Ref<Collider>(heads_[j].first);
            now.b = Ref<Collider>(heads_[j].second);
        } else {
            now.a = pairs_[i].a;
            now.b = pairs_[i].b;
        }
        bool wasTrigger = !takeNew && pairs_[i].trigger;
        bool wasSolid = !takeNew && !pairs_[i].trigger;
        if (now.trigger) {
            Emit(events, wasTrigger ? K::TriggerStay : K::TriggerEnter, now);
        } else {
            // A pair that turned from trigger to solid leaves the trigger
            // volume and hits in the same step.
            if (wasTrigger) Emit(events, K::TriggerExit, now);
            if (!wasSolid) {
                const auto first = static_cast<std::uint32_t>(points_.size());
                const Vector3 velocity = CollectPoints(j);
                const auto count = static_cast<std::uint32_t>(points_.size()) - first;
                if (count > 0) {
                    if (ContactEvent* e = Emit(events, K::CollisionEnter, now)) {
                        e->firstPoint = first;
                        e->pointCount = count;
                        e->relativeVelocity = velocity;
                    }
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

/*
 * Gathers a frame's meshes, billboards and lines, then turns the first two into index orders and
 * batches for instanced drawing. Submitted entries stay until Clear. BuildBatches groups opaque
 * items by key with a counting sort and hands the see-through rest to SortedRuns, which
 * BuildBillboardBatches uses for its whole list. Both builders leave the submitted entries alone
 * and write indices, but they share mutable scratch vectors, so two builds on one list must not
 * overlap.
 */
#include "platform/render/gl/DrawList.h"

#include <algorithm>

namespace engine::gl {

namespace {

// The 0.999 limit keeps an alpha that is only a rounding error below 1 opaque, while 0.5 becomes
// see-through. The grouping pass and the see-through batch key both ask here, so an item's place
// and its blend agree.
BlendMode EffectiveBlend(const DrawItem& item) {
    if (item.options.blend == BlendMode::Opaque && item.color.a < 0.999f)
        return BlendMode::Transparent;
    return item.options.blend;
}

// castsShadow is left out because SortedRuns is the only caller and the batches it compares all
// carry false.
bool SameBatch(const DrawBatch& a, const DrawBatch& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.blend == b.blend &&
           a.twoSided == b.twoSided;
}

// Sorts `order` from `from` on by sort order, then far to near, and cuts it
// into runs that share a batch.
template <class Entry, class Position, class SortOrder, class Key>
void SortedRuns(std::vector<size_t>& order, size_t from, const Vector3& eye, Position pos,
                SortOrder sortOrder, Key key, std::vector<DrawBatch>& batches,
                std::vector<Entry>& entries) {
    entries.clear();
    for (size_t i = from; i < order.size(); ++i) {
        // Squared distance gives the same order as distance and saves the square root.
        entries.push_back({sortOrder(order[i]), math::SqrMagnitude(pos(order[i]) - eye), order[i]});
    }
    // Equal distances keep submission order (the entries come in it), so
    // frames don't flicker; a plain sort with that as the last key needs no
    // buffer, unlike a stable one.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.index < b.index;
    });
    // Batches already present belong to the opaque part; this mark keeps the runs built here from
    // growing into them.
    const size_t firstBatch = batches.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        size_t at = from + i;
        // The entries hold copies of the indices, so `order` can be overwritten in place.
        order[at] = entries[i].index;
        DrawBatch b = key(order[at]);
        // Only neighbours merge, since joining across a different item would break the depth
        // order: keys A A B A give three batches, with counts 2, 1 and 1.
        if (batches.size() > firstBatch && SameBatch(batches.back(), b)) {
            ++batches.back().count;
            continue;
        }
        b.first = at;
        b.count = 1;
        batches.push_back(b);
    }
}

}  // namespace

void DrawList::Clear() {
    items_.clear();
    billboards_.clear();
    lines_.clear();
    linePoints_.clear();
}

void DrawList::Submit(const Mesh& mesh, const Matrix4& model, const Color& color,
                      const Texture* texture, const DrawOptions& options) {
    items_.push_back({&mesh, texture, model, color, options});
}

void DrawList::SubmitBillboard(const Billboard& billboard) {
    billboards_.push_back(billboard);
}

void DrawList::SubmitLine(const Vector3* points, size_t count, float startWidth, float endWidth,
                          const Color& startColor, const Color& endColor, BlendMode blend) {
    if (count < 2) return;
    // firstPoint is the pool's size before the points go in, so this must come before the insert:
    // after a single 3-point strip, the next one starts at 3.
    lines_.push_back({linePoints_.size(), count, startWidth, endWidth, startColor, endColor,
                      blend == BlendMode::Additive ? blend : BlendMode::Transparent});
    linePoints_.insert(linePoints_.end(), points, points + count);
}

void DrawList::BuildBatches(const Vector3& eye, std::vector<size_t>& order,
                            std::vector<DrawBatch>& batches,
                            const std::vector<std::uint8_t>* shown) const {
    order.clear();
    batches.clear();
    // Opaque: group by key, groups in the order their first item came. A
    // frame has few keys (meshes times textures), so a scan finds them.
    constexpr size_t kSeeThrough = static_cast<size_t>(-1), kHidden = kSeeThrough - 1;
    groupKeys_.clear();
    // Items skipped by `shown` keep kHidden and take no place in `order`.
    groupOfItem_.assign(items_.size(), kHidden);
    groupStart_.clear();
    // `last` remembers the previous opaque item's group, so a row of like items skips the search.
    size_t last = 0, seeThrough = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const DrawItem& it = items_[i];
        if (shown && !(*shown)[i]) continue;
        if (EffectiveBlend(it) != BlendMode::Opaque) {
            groupOfItem_[i] = kSeeThrough;
            ++seeThrough;
            continue;
        }
        const GroupKey key{it.mesh, it.texture, it.options.castsShadow, it.options.twoSided};
        if (last >= groupKeys_.size() || !(groupKeys_[last] == key)) {
            last = static_cast<size_t>(std::find(groupKeys_.begin(), groupKeys_.end(), key) -
                                       groupKeys_.begin());
            if (last == groupKeys_.size()) {
                groupKeys_.push_back(key);
                groupStart_.push_back(0);
            }
        }
        groupOfItem_[i] = last;
        ++groupStart_[last];
    }
    // Counts to starts, then every item to its group's next place: within
    // a group, submission order.
    size_t at = 0;
    // Counts 3 and 2 become starts 0 and 3, and `at` ends at 5, where the see-through part begins.
    // The batches take their ranges here because the starts advance as places are filled below.
    for (size_t g = 0; g < groupKeys_.size(); ++g) {
        const size_t n = groupStart_[g];
        batches.push_back({groupKeys_[g].mesh, groupKeys_[g].texture, BlendMode::Opaque,
                           groupKeys_[g].castsShadow, groupKeys_[g].twoSided, at, n});
        groupStart_[g] = at;
        at += n;
    }
    const size_t from = at;
    order.resize(at + seeThrough);
    size_t next = from;
    // With items in groups 0, 1, 0 and starts 0 and 2, `order` becomes 0, 2, 1. See-through items
    // are only collected here, still unsorted.
    for (size_t i = 0; i < items_.size(); ++i) {
        const size_t g = groupOfItem_[i];
        if (g == kSeeThrough)
            order[next++] = i;
        else if (g != kHidden)
            order[groupStart_[g]++] = i;
    }
    // See-through: far to near, for blending to come out right.
    SortedRuns(
        order, from, eye, [&](size_t i) { return Vector3(items_[i].model[3]); },
        [&](size_t i) { return items_[i].options.sortOrder; },
        [&](size_t i) {
            const DrawItem& it = items_[i];
            return DrawBatch{it.mesh, it.texture, EffectiveBlend(it), false, it.options.twoSided};
        },
        batches, entries_);
}

void DrawList::BuildBillboardBatches(const Vector3& eye, std::vector<size_t>& order,
                                     std::vector<DrawBatch>& batches) const {
    order.clear();
    batches.clear();
    for (size_t i = 0; i < billboards_.size(); ++i) order.push_back(i);
    // A constant sort order leaves distance to decide, then submission order for ties.
    SortedRuns(
        order, 0, eye, [&](size_t i) { return billboards_[i].position; }, [](size_t) { return 0; },
        [&](size_t i) {
            BlendMode b = billboards_[i].blend == BlendMode::Additive ? BlendMode::Additive
                                                                      : BlendMode::Transparent;
            return DrawBatch{nullptr, billboards_[i].texture, b};
        },
        batches, entries_);
}

}  // namespace engine::gl

#include "platform/render/gl/DrawList.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace engine::gl {

namespace {

BlendMode EffectiveBlend(const DrawItem& item) {
    if (item.options.blend == BlendMode::Opaque && item.color.a < 0.999f)
        return BlendMode::Transparent;
    return item.options.blend;
}

bool SameBatch(const DrawBatch& a, const DrawBatch& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.blend == b.blend &&
           a.twoSided == b.twoSided;
}

// Sorts `order` from `from` on by sort order, then far to near, and cuts it
// into runs that share a batch.
template <class Position, class SortOrder, class Key>
void SortedRuns(std::vector<size_t>& order, size_t from, const Vector3& eye, Position pos,
                SortOrder sortOrder, Key key, std::vector<DrawBatch>& batches) {
    struct Entry {
        int sortOrder;
        float distance;
        size_t index;
    };
    std::vector<Entry> entries;
    for (size_t i = from; i < order.size(); ++i) {
        entries.push_back({sortOrder(order[i]), math::SqrMagnitude(pos(order[i]) - eye), order[i]});
    }
    // Stable, so equal distances keep submission order and frames don't flicker.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.distance > b.distance;
    });
    const size_t firstBatch = batches.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        size_t at = from + i;
        order[at] = entries[i].index;
        DrawBatch b = key(order[at]);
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
    lines_.push_back({linePoints_.size(), count, startWidth, endWidth, startColor, endColor,
                      blend == BlendMode::Additive ? blend : BlendMode::Transparent});
    linePoints_.insert(linePoints_.end(), points, points + count);
}

void DrawList::BuildBatches(const Vector3& eye, std::vector<size_t>& order,
                            std::vector<DrawBatch>& batches,
                            const std::vector<std::uint8_t>* shown) const {
    order.clear();
    batches.clear();
    // Opaque: group by key, groups in the order their first item came.
    using Key = std::tuple<const Mesh*, const Texture*, bool, bool>;
    std::map<Key, size_t> groupOf;
    std::vector<std::vector<size_t>> groups;
    std::vector<size_t> seeThrough;
    for (size_t i = 0; i < items_.size(); ++i) {
        const DrawItem& it = items_[i];
        if (shown && !(*shown)[i]) continue;
        if (EffectiveBlend(it) != BlendMode::Opaque) {
            seeThrough.push_back(i);
            continue;
        }
        Key key{it.mesh, it.texture, it.options.castsShadow, it.options.twoSided};
        auto [pos, added] = groupOf.try_emplace(key, groups.size());
        if (added) groups.emplace_back();
        groups[pos->second].push_back(i);
    }
    for (const auto& g : groups) {
        const DrawItem& head = items_[g.front()];
        batches.push_back({head.mesh, head.texture, BlendMode::Opaque, head.options.castsShadow,
                           head.options.twoSided, order.size(), g.size()});
        order.insert(order.end(), g.begin(), g.end());
    }
    // See-through: far to near, for blending to come out right.
    size_t from = order.size();
    order.insert(order.end(), seeThrough.begin(), seeThrough.end());
    SortedRuns(
        order, from, eye, [&](size_t i) { return Vector3(items_[i].model[3]); },
        [&](size_t i) { return items_[i].options.sortOrder; },
        [&](size_t i) {
            const DrawItem& it = items_[i];
            return DrawBatch{it.mesh, it.texture, EffectiveBlend(it), false, it.options.twoSided};
        },
        batches);
}

void DrawList::BuildBillboardBatches(const Vector3& eye, std::vector<size_t>& order,
                                     std::vector<DrawBatch>& batches) const {
    order.clear();
    batches.clear();
    for (size_t i = 0; i < billboards_.size(); ++i) order.push_back(i);
    SortedRuns(
        order, 0, eye, [&](size_t i) { return billboards_[i].position; }, [](size_t) { return 0; },
        [&](size_t i) {
            BlendMode b = billboards_[i].blend == BlendMode::Additive ? BlendMode::Additive
                                                                      : BlendMode::Transparent;
            return DrawBatch{nullptr, billboards_[i].texture, b};
        },
        batches);
}

}  // namespace engine::gl

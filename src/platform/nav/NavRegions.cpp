#include "platform/nav/NavRegions.h"

#include <bit>

namespace engine {

std::uint32_t NavRegions::Find(std::uint32_t a) {
    while (parent_[a] != a) {
        parent_[a] = parent_[parent_[a]];
        a = parent_[a];
    }
    return a;
}

void NavRegions::Clear() {
    labels_.clear();
    parent_.clear();
    labelCount_ = 0;
}

void NavRegions::Rebuild(const std::uint64_t* rowBits, std::int32_t width, std::int32_t height,
                         std::int32_t rowWords) {
    const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    labels_.assign(cells, 0u);
    parent_.clear();
    parent_.push_back(0);  // label 0: blocked
    labelCount_ = 0;
    if (cells == 0) return;

    // First pass: provisional labels from the left and upper neighbours,
    // with equivalences recorded in the union-find. Only set bits are
    // visited; the blocked border keeps i - 1 and i - width in range.
    for (std::int32_t z = 1; z + 1 < height; ++z) {
        const std::uint64_t* row = rowBits + static_cast<std::size_t>(z) * rowWords;
        const std::size_t rowStart = static_cast<std::size_t>(z) * width;
        for (std::int32_t w = 0; w < rowWords; ++w) {
            std::uint64_t bits = row[w];
            while (bits != 0) {
                const std::int32_t x = w * 64 + std::countr_zero(bits);
                bits &= bits - 1;
                const std::size_t i = rowStart + x;
                const std::uint32_t left = labels_[i - 1];
                const std::uint32_t up = labels_[i - width];
                if (left == 0 && up == 0) {
                    const auto label = static_cast<std::uint32_t>(parent_.size());
                    parent_.push_back(label);
                    labels_[i] = label;
                } else if (up == 0) {
                    labels_[i] = left;
                } else if (left == 0 || left == up) {
                    labels_[i] = up;
                } else {
                    std::uint32_t a = Find(left);
                    std::uint32_t b = Find(up);
                    if (a > b) std::swap(a, b);
                    parent_[b] = a;  // the older label is the root
                    labels_[i] = a;
                }
            }
        }
    }

    // Second pass: final labels, numbered in row-major order of each
    // region's first cell. `final` reuses the union-find array: a root's
    // slot is replaced by its final label once assigned (tagged by the
    // high bit until all cells are done).
    constexpr std::uint32_t kAssigned = 0x80000000u;
    std::vector<std::uint32_t>& final = parent_;
    for (std::size_t i = 0; i < cells; ++i) {
        const std::uint32_t provisional = labels_[i];
        if (provisional == 0) continue;
        // Resolve the root without path compression (roots get overwritten).
        std::uint32_t root = provisional;
        while ((final[root] & kAssigned) == 0 && final[root] != root) root = final[root];
        if ((final[root] & kAssigned) == 0) final[root] = kAssigned | ++labelCount_;
        labels_[i] = final[root] & ~kAssigned;
        if ((final[provisional] & kAssigned) == 0) final[provisional] = final[root];
    }
}

}  // namespace engine

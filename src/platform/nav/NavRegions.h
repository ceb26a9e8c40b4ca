#pragma once
// Connected regions of a walkability bitmap, for O(1) "is there a route" checks.
//
// Two walkable cells are in one region when the planner can walk from one to
// the other. The planner moves to the 8 neighbours, but a diagonal step needs
// both orthogonal cells it passes free (no corner cutting), so every diagonal
// step can be replaced by two orthogonal ones through free cells: the
// regions of those moves are exactly the 4-connected components of the
// walkable cells. That is what is labelled here.
//
// Labels are per cell of a padded dense store (see NavLattice); 0 means
// blocked. Labels of a rebuild are numbered 1, 2, ... in row-major order of
// each region's first cell, so they are deterministic.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class NavRegions {
  public:
    // Labels every cell of a width x height store whose walkability is the bit
    // (x & 63) of rowBits[z * rowWords + x / 64]. The store's border rows and
    // columns must be blocked.
    void Rebuild(const std::uint64_t* rowBits, std::int32_t width, std::int32_t height,
                 std::int32_t rowWords);

    // Drops every label (all cells read as blocked).
    void Clear();

    std::uint32_t At(std::size_t index) const {
        return index < labels_.size() ? labels_[index] : 0u;
    }
    // Incremental updates by the lattice for changes that cannot merge or split.
    void Set(std::size_t index, std::uint32_t label) { labels_[index] = label; }
    std::uint32_t NewLabel() { return ++labelCount_; }

    // Number of labels handed out; every region id is in [1, LabelCount()].
    std::uint32_t LabelCount() const { return labelCount_; }

  private:
    std::uint32_t Find(std::uint32_t a);

    std::vector<std::uint32_t> labels_;
    std::vector<std::uint32_t> parent_;  // union-find over provisional labels
    std::uint32_t labelCount_ = 0;
};

}  // namespace engine

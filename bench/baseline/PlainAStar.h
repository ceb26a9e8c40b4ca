#pragma once
// The baseline the nav planner is measured against: a plain, textbook A*
// on a grid, kept independent of the engine's code so that it also serves
// as a cross-check of path lengths.
//
// Same problem as engine::PathPlanner: 8 neighbours, diagonals cost sqrt(2)
// and may not cut the corner of a blocked cell, octile heuristic. Plain
// means: every cell is a node, a binary heap (std::push_heap/pop_heap) with
// duplicate entries instead of decrease-key, ties to the larger g, and the
// per-cell arrays reset at the start of each query. It is not a strawman:
// flat arrays, no hashing, no allocation once its buffers have grown.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace baseline {

class PlainAStar {
  public:
    struct Result {
        bool found = false;
        double length = 0.0;
        std::uint32_t expanded = 0;
    };

    // walkable: row-major width x height, non-zero = passable.
    PlainAStar(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> walkable)
        : width_(width), height_(height), walkable_(std::move(walkable)) {}

    bool Walkable(std::int32_t x, std::int32_t y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ &&
               walkable_[static_cast<std::size_t>(y) * width_ + x] != 0;
    }

    Result Find(std::int32_t sx, std::int32_t sy, std::int32_t gx, std::int32_t gy) {
        Result result;
        if (!Walkable(sx, sy) || !Walkable(gx, gy)) return result;
        const std::size_t cells = static_cast<std::size_t>(width_) * height_;
        g_.assign(cells, std::numeric_limits<double>::infinity());
        closed_.assign(cells, 0);
        open_.clear();

        auto h = [&](std::int32_t x, std::int32_t y) {
            const double dx = std::abs(x - gx), dy = std::abs(y - gy);
            return std::max(dx, dy) + (kSqrt2 - 1.0) * std::min(dx, dy);
        };
        const std::uint32_t start = static_cast<std::uint32_t>(sy * width_ + sx);
        const std::uint32_t goal = static_cast<std::uint32_t>(gy * width_ + gx);
        g_[start] = 0.0;
        open_.push_back(Entry{h(sx, sy), 0.0, start});
        static constexpr std::int32_t kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
        static constexpr std::int32_t kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
        while (!open_.empty()) {
            std::pop_heap(open_.begin(), open_.end(), Worse{});
            const Entry e = open_.back();
            open_.pop_back();
            if (closed_[e.node] || e.g > g_[e.node]) continue;  // stale duplicate
            closed_[e.node] = 1;
            ++result.expanded;
            if (e.node == goal) {
                result.found = true;
                result.length = e.g;
                return result;
            }
            const std::int32_t x = static_cast<std::int32_t>(e.node % width_);
            const std::int32_t y = static_cast<std::int32_t>(e.node / width_);
            for (int d = 0; d < 8; ++d) {
                const std::int32_t nx = x + kDx[d], ny = y + kDy[d];
                if (!Walkable(nx, ny)) continue;
                const bool diagonal = kDx[d] != 0 && kDy[d] != 0;
                if (diagonal && (!Walkable(x + kDx[d], y) || !Walkable(x, y + kDy[d]))) continue;
                const std::uint32_t n = static_cast<std::uint32_t>(ny * width_ + nx);
                if (closed_[n]) continue;
                const double ng = e.g + (diagonal ? kSqrt2 : 1.0);
                if (ng < g_[n]) {
                    g_[n] = ng;
                    open_.push_back(Entry{ng + h(nx, ny), ng, n});
                    std::push_heap(open_.begin(), open_.end(), Worse{});
                }
            }
        }
        return result;
    }

  private:
    static constexpr double kSqrt2 = 1.41421356237309504880;
    struct Entry {
        double f;
        double g;
        std::uint32_t node;
    };
    struct Worse {  // max-heap comparator giving the smallest f (then largest g) on top
        bool operator()(const Entry& a, const Entry& b) const {
            return a.f > b.f || (a.f == b.f && a.g < b.g);
        }
    };

    std::int32_t width_;
    std::int32_t height_;
    std::vector<std::uint8_t> walkable_;
    std::vector<double> g_;
    std::vector<std::uint8_t> closed_;
    std::vector<Entry> open_;
};

}  // namespace baseline

#pragma once
// Storage that must not grow in the middle of a frame gets its room when
// what may fill it is made (a pool's copies, a new leaf), not when it fills.
#include <algorithm>
#include <cstddef>

namespace engine {

// Room for at least `n`, doubling, so that copies made one by one do not
// move the list at every copy.
template <class V>
void KeepRoom(V& list, std::size_t n) {
    if (list.capacity() < n) list.reserve(std::max(n, 2 * list.capacity()));
}

}  // namespace engine

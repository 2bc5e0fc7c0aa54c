#pragma once

#include <cstdint>
#include <vector>

namespace veltrix {

// A tournament tree over the pixels in row-major order that answers "which
// pixel has the largest key", the smallest index winning a tie. Keys are 64
// bits: 0 means "not a candidate"; the choice of each phase packs the density
// into the high half and the complement of the index into the low half
// (keyFor...), so the largest key is the first pixel of the best density,
// exactly what a strict scan in row-major order finds.
class ChoiceTree {
public:
    explicit ChoiceTree(std::int64_t leaves);

    void set(std::int64_t index, std::uint64_t key) { nodes_[std::size_t(leafBase_ + index)] = key; }
    // Recomputes every inner node after set() calls on many leaves.
    void rebuild();
    // Sets one leaf and brings its ancestors up to date.
    void update(std::int64_t index, std::uint64_t key);

    // The winning index, or -1 when no leaf is a candidate.
    std::int64_t winner() const;

    // Fill: a pixel whose first byte is not 255 and whose density is above 0.
    static std::uint64_t fillKey(std::int64_t index, std::uint8_t value, float density);
    // Drain: a pixel whose first byte is not 0 and whose density is below 60000.
    static std::uint64_t drainKey(std::int64_t index, std::uint8_t value, float density);

private:
    std::int64_t leafBase_;
    std::vector<std::uint64_t> nodes_;
};

} // namespace veltrix

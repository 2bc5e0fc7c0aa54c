#include "ChoiceTree.h"

#include <algorithm>
#include <bit>

namespace veltrix {

namespace {

constexpr float kDrainCeiling = 60000.0f;

std::uint64_t indexPart(std::int64_t index)
{
    return 0xFFFFFFFFu - std::uint64_t(index);
}

} // namespace

ChoiceTree::ChoiceTree(std::int64_t leaves)
    : leafBase_(std::int64_t(std::bit_ceil(std::uint64_t(std::max<std::int64_t>(leaves, 1)))))
    , nodes_(std::size_t(2 * leafBase_), 0)
{
}

void ChoiceTree::rebuild()
{
    for (std::int64_t node = leafBase_ - 1; node >= 1; --node)
        nodes_[node] = std::max(nodes_[2 * node], nodes_[2 * node + 1]);
}

void ChoiceTree::update(std::int64_t index, std::uint64_t key)
{
    std::int64_t node = leafBase_ + index;
    if (nodes_[node] == key)
        return;
    nodes_[node] = key;
    for (node /= 2; node >= 1; node /= 2) {
        const std::uint64_t best = std::max(nodes_[2 * node], nodes_[2 * node + 1]);
        if (nodes_[node] == best)
            break; // nothing above changes either
        nodes_[node] = best;
    }
}

std::int64_t ChoiceTree::winner() const
{
    const std::uint64_t best = nodes_[1];
    return best == 0 ? -1 : std::int64_t(0xFFFFFFFFu - (best & 0xFFFFFFFFu));
}

// Densities are +0.0 or more, whose bit patterns order like their values.
std::uint64_t ChoiceTree::fillKey(std::int64_t index, std::uint8_t value, float density)
{
    if (value == 255 || !(density > 0.0f))
        return 0;
    return std::uint64_t(std::bit_cast<std::uint32_t>(density)) << 32 | indexPart(index);
}

// Smaller densities must win, so their bits are subtracted from a bound
// above every float below 60000; the result is at least 1.
std::uint64_t ChoiceTree::drainKey(std::int64_t index, std::uint8_t value, float density)
{
    if (value == 0 || !(density < kDrainCeiling))
        return 0;
    return std::uint64_t(0x7FFFFFFFu - std::bit_cast<std::uint32_t>(density)) << 32 | indexPart(index);
}

} // namespace veltrix

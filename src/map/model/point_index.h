// An index of points told apart exactly, as == compares them (so 0 and -0 are one point): an
// open table of places, the points themselves kept where their owner keeps them. It answers
// only whether a point is there and where; it has no order.
#pragma once

#include "base/real.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct PointSlot {
    std::uint32_t Place = 0; // the entry's place in the owner's list, plus 1; 0: an empty slot
    std::uint32_t Hash = 0;
};

struct PointIndex {
    std::vector<PointSlot> Slots; // a power of two of them, at most half full
    std::size_t Count = 0;
};

inline constexpr std::uint32_t NoPlace = 0xFFFFFFFFu;

// The hash of a point with a tag (such as the camera a view belongs to), equal for points
// that compare equal.
std::uint32_t PointHash(const Vec3& point, std::uint32_t tag = 0);

// Makes room for this many entries at once.
void ReservePoints(PointIndex& index, std::size_t count);

// The place of an entry of this hash that same(place) accepts, or NoPlace.
template <typename Same>
std::uint32_t FindPoint(const PointIndex& index, std::uint32_t hash, Same same)
{
    if (index.Slots.empty())
        return NoPlace;
    std::size_t mask = index.Slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const PointSlot& slot = index.Slots[at];
        if (slot.Place == 0)
            return NoPlace;
        if (slot.Hash == hash && same(slot.Place - 1))
            return slot.Place - 1;
    }
}

// Adds place under this hash; the caller has found no entry the same.
void AddPoint(PointIndex& index, std::uint32_t hash, std::uint32_t place);

// The point index: linear probing in a table kept at most half full.
#include "map/model/point_index.h"

#include <cstring>

namespace {

std::uint64_t Bits(Real value)
{
    value += 0.0; // -0 + 0 is +0: equal values, equal bits
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value)
{
    hash = (hash ^ value) * 0x9E3779B97F4A7C15u;
    return hash ^ (hash >> 29);
}

// Needs a power-of-two table with a free slot, or the probe never ends; it doesn't look for
// duplicates.
void Put(std::vector<PointSlot>& slots, PointSlot entry)
{
    std::size_t mask = slots.size() - 1;
    std::size_t at = entry.Hash & mask;
    while (slots[at].Place != 0)
        at = (at + 1) & mask;
    slots[at] = entry;
}

void Resize(PointIndex& index, std::size_t size)
{
    std::vector<PointSlot> slots(size);
    // Slots can't be copied across as they stand, since the wider mask changes where a probe
    // starts; the stored hash places each again without its point.
    for (const PointSlot& slot : index.Slots)
        if (slot.Place != 0)
            Put(slots, slot);
    index.Slots.swap(slots);
}

} // namespace

std::uint32_t PointHash(const Vec3& point, std::uint32_t tag)
{
    // Each step mixes in the result of the last, so the order of the coordinates counts.
    std::uint64_t hash = Mix(Mix(Mix(tag, Bits(point.x)), Bits(point.y)), Bits(point.z));
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

void ReservePoints(PointIndex& index, std::size_t count)
{
    std::size_t size = 16;
    // Eight entries fit 16 slots; nine need 18, so the size doubles to 32.
    while (size < 2 * count)
        size *= 2;
    if (size > index.Slots.size())
        Resize(index, size);
}

void AddPoint(PointIndex& index, std::uint32_t hash, std::uint32_t place)
{
    // Must come before Put: an empty index gets its first 16 slots here.
    ReservePoints(index, index.Count + 1);
    Put(index.Slots, PointSlot{place + 1, hash});
    ++index.Count;
}

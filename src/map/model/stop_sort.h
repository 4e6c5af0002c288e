// Sorting that hears a stop request: a merge sort whose every step is a StopPoint, so that a
// sort of a million records asks as often as the loops around it do.
#pragma once

#include "platform/process.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// Sorts items as std::stable_sort does (equal items keep their order), asking for a stop
// request all the way.
template <typename Item, typename Less>
void StableSortWithStops(std::vector<Item>& items, Less less)
{
    // Runs short enough to sort in a few microseconds, then merged pass by pass. The runs are
    // sorted by insertion, which takes no memory: std::stable_sort would ask for a buffer and
    // quietly do without one when memory is short, so that an allocation that fails would not
    // end the run as every other one does.
    constexpr std::size_t RunLength = 32;
    std::size_t count = items.size();
    for (std::size_t start = 0; start < count; start += RunLength) {
        StopPoint();
        std::size_t end = std::min(start + RunLength, count);
        for (std::size_t i = start + 1; i < end; ++i) {
            Item item = std::move(items[i]);
            std::size_t j = i;
            for (; j > start && less(item, items[j - 1]); --j)
                items[j] = std::move(items[j - 1]);
            items[j] = std::move(item);
        }
    }
    if (count <= RunLength)
        return;
    std::vector<Item> merged;
    merged.reserve(count);
    for (std::size_t width = RunLength; width < count; width *= 2) {
        merged.clear();
        for (std::size_t start = 0; start < count; start += 2 * width) {
            std::size_t middle = std::min(start + width, count);
            std::size_t end = std::min(start + 2 * width, count);
            std::size_t a = start;
            std::size_t b = middle;
            while (a < middle && b < end) {
                StopPoint();
                // The first run's item goes first unless the second's is less: stable.
                if (less(items[b], items[a]))
                    merged.push_back(std::move(items[b++]));
                else
                    merged.push_back(std::move(items[a++]));
            }
            for (; a < middle; ++a)
                merged.push_back(std::move(items[a]));
            for (; b < end; ++b)
                merged.push_back(std::move(items[b]));
        }
        items.swap(merged);
    }
}

// Sorts items whose order among equals does not matter, asking for a stop request at every
// step, with no memory of its own (std::stable_sort's buffer is one that may silently not
// come): a heap made in one pass, then taken apart an item at a time.
template <typename Item, typename Less>
void SortWithStops(std::vector<Item>& items, Less less)
{
    std::make_heap(items.begin(), items.end(), less);
    for (auto end = items.end(); end - items.begin() > 1; --end) {
        StopPoint();
        std::pop_heap(items.begin(), end, less);
    }
}

#pragma once
// The one sort of the version-11 line passes. Its orders have tolerances that make them intransitive, where
// std::sort and std::stable_sort are undefined, so it asks the order only "does a come before b?", reads and writes
// by bounded indices whatever the order answers, and always gives the same permutation for the same input: short
// ranges by insertion sort, longer ones by insertion-sorted chunks merged bottom-up, where an element of the right
// run goes first only when it comes before the element of the left run.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace quillar::ShippedStructure11 {

namespace legacySorting {

inline constexpr std::size_t chunk = 32;

template <class T, class Before>
void insertionSort(std::vector<T>& v, std::size_t start, std::size_t end, Before& before) {
    for (std::size_t i = start + 1; i < end; ++i) {
        if (!before(v[i], v[i - 1])) continue;
        T moving = std::move(v[i]);
        std::size_t j = i;
        do {
            v[j] = std::move(v[j - 1]);
            --j;
        } while (j > start && before(moving, v[j - 1]));
        v[j] = std::move(moving);
    }
}

template <class T, class Before>
void mergeRuns(std::vector<T>& from, std::vector<T>& to, std::size_t start, std::size_t mid, std::size_t end,
               Before& before) {
    std::size_t left = start, right = mid, out = start;
    while (left < mid && right < end) {
        if (before(from[right], from[left]))
            to[out++] = std::move(from[right++]);
        else
            to[out++] = std::move(from[left++]);
    }
    while (left < mid) to[out++] = std::move(from[left++]);
    while (right < end) to[out++] = std::move(from[right++]);
}

}  // namespace legacySorting

template <class T, class Before>
void legacyStableSort(std::vector<T>& elements, Before before) {
    const std::size_t n = elements.size();
    if (n < 2) return;
    for (std::size_t start = 0; start < n; start += legacySorting::chunk)
        legacySorting::insertionSort(elements, start, std::min(n, start + legacySorting::chunk), before);
    if (n <= legacySorting::chunk) return;
    std::vector<T> buffer(n);
    std::vector<T>* from = &elements;
    std::vector<T>* to = &buffer;
    for (std::size_t width = legacySorting::chunk; width < n; width *= 2) {
        for (std::size_t start = 0; start < n; start += 2 * width) {
            std::size_t mid = std::min(n, start + width), end = std::min(n, start + 2 * width);
            legacySorting::mergeRuns(*from, *to, start, mid, end, before);
        }
        std::swap(from, to);
    }
    if (from != &elements) elements = std::move(*from);
}

}  // namespace quillar::ShippedStructure11

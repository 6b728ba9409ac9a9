#pragma once
// The one sort of the structure estimator and the orders it sorts by. Reading order and block order come out of
// these sorts, so what happens to elements an order does not separate is part of the result: every sort is stable,
// and the sort asks the order only "does a come before b?".
//
// stableSort is a merge sort over natural runs: it finds runs that ascend or strictly descend (a descending run is
// reversed), extends a short run by insertion sort to a minimum length (the whole range when it has fewer than 64
// elements, else between 32 and 64), and merges neighbouring runs so that their lengths keep shrinking towards the
// top of the run stack. Input already in order is left untouched. It never reads or writes outside the range,
// whatever the order answers, so it also applies orders that are not strict weak orders (the column order below,
// which has a tolerance), where std::sort and std::stable_sort are undefined.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

namespace sorting {

// The minimum run length for n elements: n itself under 64, else the top six bits of n, plus one when any lower
// bit is set, so that n / minimum run is a power of two or just under one.
constexpr std::ptrdiff_t minimumRunLength(std::ptrdiff_t n) {
    constexpr int bitsToUse = 6;
    if (n < (std::ptrdiff_t(1) << bitsToUse)) return n;
    int offset = std::bit_width(static_cast<std::uint64_t>(n)) - bitsToUse;
    std::ptrdiff_t mask = (std::ptrdiff_t(1) << offset) - 1;
    return (n >> offset) + ((n & mask) == 0 ? 0 : 1);
}

struct Run {
    std::ptrdiff_t start;
    std::ptrdiff_t end;
    std::ptrdiff_t count() const { return end - start; }
};

// The end of the run that starts at `start`, and whether it strictly descends.
template <class It, class Before>
std::pair<std::ptrdiff_t, bool> nextRun(It first, std::ptrdiff_t start, std::ptrdiff_t end, Before& before) {
    if (end - start < 2) return {end, false};
    std::ptrdiff_t previous = start, current = start + 1;
    bool descending = before(first[current], first[previous]);
    do {
        previous = current;
        ++current;
    } while (current < end && descending == bool(before(first[current], first[previous])));
    return {current, descending};
}

// Sorts [start, end) of which [start, sortedEnd) is in order, moving each further element back past every element
// it comes before.
template <class It, class Before>
void insertionSort(It first, std::ptrdiff_t start, std::ptrdiff_t sortedEnd, std::ptrdiff_t end, Before& before) {
    for (; sortedEnd < end; ++sortedEnd) {
        std::ptrdiff_t i = sortedEnd;
        if (!before(first[i], first[i - 1])) continue;
        auto moving = std::move(first[i]);
        do {
            first[i] = std::move(first[i - 1]);
            --i;
        } while (i > start && before(moving, first[i - 1]));
        first[i] = std::move(moving);
    }
}

// Merges the neighbouring runs [low, mid) and [mid, high) through a buffer that takes the shorter one. An element
// of the high run goes first only when it comes before the element of the low run, so equal elements keep order.
template <class It, class Before, class T>
void merge(It first, std::ptrdiff_t low, std::ptrdiff_t mid, std::ptrdiff_t high, Before& before,
           std::vector<T>& buffer) {
    buffer.clear();
    if (mid - low < high - mid) {
        buffer.assign(std::make_move_iterator(first + low), std::make_move_iterator(first + mid));
        std::size_t fromBuffer = 0;
        std::ptrdiff_t fromHigh = mid, destination = low;
        while (fromBuffer < buffer.size() && fromHigh < high) {
            if (before(first[fromHigh], buffer[fromBuffer]))
                first[destination++] = std::move(first[fromHigh++]);
            else
                first[destination++] = std::move(buffer[fromBuffer++]);
        }
        while (fromBuffer < buffer.size()) first[destination++] = std::move(buffer[fromBuffer++]);
    } else {
        buffer.assign(std::make_move_iterator(first + mid), std::make_move_iterator(first + high));
        std::size_t bufferEnd = buffer.size();
        std::ptrdiff_t lowEnd = mid, destination = high;
        while (bufferEnd > 0 && lowEnd > low) {
            --destination;
            if (before(buffer[bufferEnd - 1], first[lowEnd - 1]))
                first[destination] = std::move(first[--lowEnd]);
            else
                first[destination] = std::move(buffer[--bufferEnd]);
        }
        while (bufferEnd > 0) first[--destination] = std::move(buffer[--bufferEnd]);
    }
    buffer.clear();
}

template <class It, class Before, class T>
void mergeRunsAt(It first, std::vector<Run>& runs, std::size_t i, Before& before, std::vector<T>& buffer) {
    merge(first, runs[i - 1].start, runs[i].start, runs[i].end, before, buffer);
    runs[i - 1].end = runs[i].end;
    runs.erase(runs.begin() + std::ptrdiff_t(i));
}

// Merges top runs until, from the top, each run is shorter than the one below and than the two below it together.
template <class It, class Before, class T>
void mergeTopRuns(It first, std::vector<Run>& runs, Before& before, std::vector<T>& buffer) {
    while (runs.size() > 1) {
        std::size_t last = runs.size() - 1;
        if (last >= 3 && runs[last - 3].count() <= runs[last - 2].count() + runs[last - 1].count()) {
            if (runs[last - 2].count() < runs[last].count()) --last;
        } else if (last >= 2 && runs[last - 2].count() <= runs[last - 1].count() + runs[last].count()) {
            if (runs[last - 2].count() < runs[last].count()) --last;
        } else if (runs[last - 1].count() > runs[last].count()) {
            break;
        }
        mergeRunsAt(first, runs, last, before, buffer);
    }
}

template <class It, class Before>
void mergeSort(It first, std::ptrdiff_t count, Before& before) {
    using T = std::iter_value_t<It>;
    if (count < 2) return;
    const std::ptrdiff_t minimumRun = minimumRunLength(count);
    std::vector<Run> runs;
    std::vector<T> buffer;
    std::ptrdiff_t start = 0;
    while (start < count) {
        auto [end, descending] = nextRun(first, start, count, before);
        if (descending) std::reverse(first + start, first + end);
        if (end < count && end - start < minimumRun) {
            std::ptrdiff_t newEnd = std::min(count, start + minimumRun);
            insertionSort(first, start, end, newEnd, before);
            end = newEnd;
        }
        runs.push_back({start, end});
        mergeTopRuns(first, runs, before, buffer);
        start = end;
    }
    while (runs.size() > 1) mergeRunsAt(first, runs, runs.size() - 1, before, buffer);
}

// Puts the element at position order[k] into position k, cycle by cycle, holding one element aside at a time.
template <class It>
void applyOrder(It first, const std::vector<std::size_t>& order) {
    std::vector<bool> placed(order.size(), false);
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (placed[start] || order[start] == start) continue;
        auto held = std::move(first[std::ptrdiff_t(start)]);
        std::size_t hole = start;
        while (order[hole] != start) {
            first[std::ptrdiff_t(hole)] = std::move(first[std::ptrdiff_t(order[hole])]);
            placed[hole] = true;
            hole = order[hole];
        }
        first[std::ptrdiff_t(hole)] = std::move(held);
        placed[hole] = true;
    }
}

// Elements larger than this are sorted through their positions and moved once at the end.
template <class T>
inline constexpr bool sortsIndirectly = sizeof(T) > 4 * sizeof(void*);

}  // namespace sorting

// Sorts [first, last) stably by `before` (true when a comes before b); see the top of this file. Large elements
// (lines) are sorted as positions and then moved into place, which asks `before` the same questions in the same
// order and gives the same result.
template <std::random_access_iterator It, class Before>
void stableSort(It first, It last, Before before) {
    using T = std::iter_value_t<It>;
    const std::ptrdiff_t count = last - first;
    if constexpr (!sorting::sortsIndirectly<T>) {
        sorting::mergeSort(first, count, before);
    } else {
        if (count < 2) return;
        std::vector<std::size_t> order(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        auto byElement = [&](std::size_t a, std::size_t b) { return bool(before(first[a], first[b])); };
        sorting::mergeSort(order.begin(), count, byElement);
        sorting::applyOrder(first, order);
    }
}

template <class Container, class Before>
void stableSort(Container& elements, Before before) {
    stableSort(std::begin(elements), std::end(elements), before);
}

// ---- orders: each is true when a comes before b

// Order 1, top to bottom, then left to right.
inline bool topDownOrder(const Line& a, const Line& b) {
    if (a.top() != b.top()) return a.top() > b.top();
    return a.left() < b.left();
}

// Order 2, left to right by 2-point columns, top to bottom inside one. Left edges within 2 points of each other
// count as one column, which is not transitive: apply it only through stableSort.
inline bool leftToRightOrder(const Line& a, const Line& b) {
    if (std::abs(a.left() - b.left()) > 2) return a.left() < b.left();
    return a.top() > b.top();
}

// Order 3, over (line, flag) pairs: top to bottom, then right to left.
template <class Flag>
bool topDownRightToLeftOrder(const std::pair<Line, Flag>& a, const std::pair<Line, Flag>& b) {
    if (a.first.top() != b.first.top()) return a.first.top() > b.first.top();
    return a.first.left() > b.first.left();
}

// Orders 4 to 7: by the first element or field, ascending; the rest takes no part.
struct FirstElement {
    template <class Record>
    decltype(auto) operator()(const Record& record) const {
        using std::get;
        return get<0>(record);
    }
};

template <class Projection = FirstElement>
struct FirstAscending {
    Projection first;
    template <class Record>
    bool operator()(const Record& a, const Record& b) const {
        return first(a) < first(b);
    }
};

// Order 8, over (integer, integer, real, …) records: lexicographic over the first three.
template <class Record>
bool indexIndexValueOrder(const Record& a, const Record& b) {
    using std::get;
    if (get<0>(a) != get<0>(b)) return get<0>(a) < get<0>(b);
    if (get<1>(a) != get<1>(b)) return get<1>(a) < get<1>(b);
    return get<2>(a) < get<2>(b);
}

// ---- the named sorts

inline void sortTopDown(std::vector<Line>& lines) { stableSort(lines, topDownOrder); }
inline void sortLeftToRight(std::vector<Line>& lines) { stableSort(lines, leftToRightOrder); }

inline void sortPairsByFirst(std::vector<std::pair<std::int64_t, std::int64_t>>& pairs) {
    stableSort(pairs, FirstAscending<>{});
}

inline void sortSizeGroupsBySize(std::vector<std::pair<double, std::vector<std::int64_t>>>& groups) {
    stableSort(groups, FirstAscending<>{});
}

// Records whose first field is an integer (tuple-like records, or any record through `first`).
template <class Record, class Projection = FirstElement>
void sortRecordsByFirstIndex(std::vector<Record>& records, Projection first = {}) {
    stableSort(records, FirstAscending<Projection>{first});
}

// Records whose first field is a real.
template <class Record, class Projection = FirstElement>
void sortRecordsByFirstValue(std::vector<Record>& records, Projection first = {}) {
    stableSort(records, FirstAscending<Projection>{first});
}

}  // namespace quillar::DocumentStructureEstimator

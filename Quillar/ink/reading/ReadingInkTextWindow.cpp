#include "Quillar/ink/reading/ReadingInkTextWindow.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

bool ReadingInkTextWindow::isSkipped(char16_t u) {
    // White space.
    if ((u >= 0x0009 && u <= 0x000D) || u == 0x0020 || u == 0x0085 || u == 0x00A0 || u == 0x1680 ||
        (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000)
        return true;
    // Hyphens and dashes.
    switch (u) {
    case 0x002D: case 0x00AD: case 0x058A: case 0x1400: case 0x1806: case 0x2E17: case 0x2E1A: case 0x2E3A:
    case 0x2E3B: case 0x30A0: case 0xFE58: case 0xFE63: case 0xFF0D:
        return true;
    default:
        return u >= 0x2010 && u <= 0x2015;
    }
}

ReadingInkTextWindow::KeptUnits ReadingInkTextWindow::keptUnits(std::u16string_view text) {
    KeptUnits kept;
    kept.keptBefore.reserve(text.size() + 1);
    for (char16_t unit : text) {
        kept.keptBefore.push_back(std::int64_t(kept.units.size()));
        if (!isSkipped(unit)) kept.units.push_back(unit);
    }
    kept.keptBefore.push_back(std::int64_t(kept.units.size()));
    return kept;
}

namespace {

using Window = ReadingInkTextWindow;

std::int64_t windowLengthOf(std::int64_t keptCount) { return std::min(Window::windowLength, keptCount); }

std::int64_t windowStart(std::int64_t keptIndex, std::int64_t keptCount) {
    return std::min(keptCount - windowLengthOf(keptCount), std::max<std::int64_t>(0, keptIndex - Window::unitsBefore));
}

std::uint64_t hashOf(const char16_t* units, std::int64_t length) {
    std::uint64_t h = 0;
    for (std::int64_t k = 0; k < length; ++k) h = h * Window::hashBase + units[k];
    return h;
}

Window::Asked asked(std::u16string_view text) {
    auto kept = Window::keptUnits(text);
    Window::Asked record;
    record.units = std::move(kept.units);
    record.keptBefore = std::move(kept.keptBefore);
    const auto n = std::int64_t(record.units.size());
    for (std::int64_t j = 0; j < n; ++j) {
        const auto start = windowStart(j, n);
        if (record.startIndex.count(start)) continue;
        record.startIndex.emplace(start, record.starts.size());
        record.starts.push_back(start);
    }
    record.counts.assign(record.starts.size(), 0);
    return record;
}

// Counts, for every window of the texts of one length L, its occurrences in the document texts.
void countGroup(std::vector<Window::Asked>& records, const std::vector<std::size_t>& members, std::int64_t L,
                const std::vector<std::u16string>& documents) {
    struct Pair {
        std::size_t text;
        std::size_t start;
    };
    std::unordered_map<std::uint64_t, std::vector<Pair>> byHash;
    for (std::size_t t : members)
        for (std::size_t s = 0; s < records[t].starts.size(); ++s)
            byHash[hashOf(records[t].units.data() + records[t].starts[s], L)].push_back({t, s});

    std::uint64_t power = 1;  // base^(L − 1)
    for (std::int64_t k = 1; k < L; ++k) power *= Window::hashBase;

    for (const auto& D : documents) {
        const auto count = std::int64_t(D.size());
        if (count < L) continue;
        std::uint64_t h = hashOf(D.data(), L);
        for (std::int64_t p = 0; p + L <= count; ++p) {
            if (auto hit = byHash.find(h); hit != byHash.end()) {
                for (const Pair& pair : hit->second) {
                    auto& record = records[pair.text];
                    const char16_t* window = record.units.data() + record.starts[pair.start];
                    if (std::equal(window, window + L, D.data() + p)) ++record.counts[pair.start];
                }
            }
            // The last window has no successor: rolling on would read past the text.
            if (p + L < count) h = (h - D[p] * power) * Window::hashBase + D[p + L];
        }
    }
}

Window::RangeList rangesOf(const Window::Asked& record, std::size_t textLength) {
    Window::RangeList ranges;
    const auto n = std::int64_t(record.units.size());
    if (n == 0 || textLength == 0) return ranges;
    std::int64_t runStart = -1;
    for (std::int64_t i = 0; i < std::int64_t(textLength); ++i) {
        const auto d = std::min(record.keptBefore[i], n - 1);
        const auto start = windowStart(d, n);
        const bool ambiguous = record.counts[record.startIndex.at(start)] > 1;
        if (ambiguous && runStart < 0) runStart = i;
        if (!ambiguous && runStart >= 0) {
            ranges.push_back({runStart, i});
            runStart = -1;
        }
    }
    if (runStart >= 0) ranges.push_back({runStart, std::int64_t(textLength)});
    return ranges;
}

}  // namespace

std::vector<Window::RangeList> ReadingInkTextWindow::ambiguousRanges(const std::vector<std::u16string>& texts,
                                                                     const std::vector<std::u16string>& documentTexts) {
    std::vector<Asked> records;
    records.reserve(texts.size());
    std::map<std::int64_t, std::vector<std::size_t>> groups;  // window length → asked texts
    for (std::size_t t = 0; t < texts.size(); ++t) {
        records.push_back(asked(texts[t]));
        if (!records.back().starts.empty())
            groups[windowLengthOf(std::int64_t(records.back().units.size()))].push_back(t);
    }
    if (!groups.empty()) {
        std::vector<std::u16string> documents;
        documents.reserve(documentTexts.size());
        for (const auto& text : documentTexts) documents.push_back(keptUnits(text).units);
        for (const auto& [L, members] : groups) countGroup(records, members, L, documents);
    }
    std::vector<RangeList> result;
    result.reserve(texts.size());
    for (std::size_t t = 0; t < texts.size(); ++t) result.push_back(rangesOf(records[t], texts[t].size()));
    return result;
}

std::vector<Window::RangeList> ReadingInkTextWindow::ambiguousRanges(const std::vector<std::string>& texts,
                                                                     const std::vector<std::string>& documentTexts) {
    std::vector<std::u16string> asked16, documents16;
    asked16.reserve(texts.size());
    for (const auto& text : texts) asked16.push_back(utf16(text));
    documents16.reserve(documentTexts.size());
    for (const auto& text : documentTexts) documents16.push_back(utf16(text));
    return ambiguousRanges(asked16, documents16);
}

Window::RangeList ReadingInkTextWindow::ambiguousRangesOfText(std::u16string_view text,
                                                              const std::vector<std::u16string>& documentTexts) {
    return ambiguousRanges(std::vector<std::u16string>{std::u16string(text)}, documentTexts).front();
}

Window::RangeList ReadingInkTextWindow::ambiguousRangesOfText(std::string_view text,
                                                              const std::vector<std::string>& documentTexts) {
    return ambiguousRanges(std::vector<std::string>{std::string(text)}, documentTexts).front();
}

}  // namespace quillar

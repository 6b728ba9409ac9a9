#include "Quillar/pdf/SentenceChunker.h"

#include <algorithm>

namespace quillar {

namespace {

bool isBlank(char16_t unit) { return unit == u' ' || unit == u'\n'; }

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Offsets just after each sentence end, increasing.
std::vector<std::int64_t> sentenceEnds(std::u16string_view text) {
    std::vector<std::int64_t> ends;
    const auto n = static_cast<std::int64_t>(text.size());
    for (std::int64_t i = 0; i < n; ++i) {
        const char16_t unit = text[static_cast<std::size_t>(i)];
        if (isSurrogate(unit)) continue;
        bool end = false;
        switch (unit) {
            case u'.':
            case u'?':
            case u'!':
                end = i + 1 == n || isBlank(text[static_cast<std::size_t>(i + 1)]);
                break;
            case u'\u3002':
            case u'\uFF0E':
            case u'\uFF01':
            case u'\uFF1F':
            case u'\n':
                end = true;
                break;
            default:
                break;
        }
        if (end) ends.push_back(i + 1);
    }
    return ends;
}

// Where the piece starting at `s` ends: the last sentence end within reach, else just after the last space
// past `s`, else the hard cut `e`.
std::int64_t pieceEnd(std::u16string_view text, const std::vector<std::int64_t>& ends, std::int64_t s, std::int64_t e) {
    auto after = std::upper_bound(ends.begin(), ends.end(), e);
    if (after != ends.begin() && *std::prev(after) > s) return *std::prev(after);
    for (std::int64_t q = e - 1; q > s; --q)
        if (text[static_cast<std::size_t>(q)] == u' ') return q + 1;
    return e;
}

}  // namespace

std::vector<SentenceChunker::Chunk> SentenceChunker::chunk(std::u16string_view text, std::int64_t maxLength) {
    const auto n = static_cast<std::int64_t>(text.size());
    if (maxLength < 1 || maxLength >= n) {
        if (n == 0) return {};
        return {Chunk{{0, text.size()}, std::u16string(text)}};
    }
    const auto ends = sentenceEnds(text);
    std::vector<Chunk> chunks;
    for (std::int64_t s = 0; s < n;) {
        const std::int64_t t = s + maxLength;
        const std::int64_t e = t < n ? pieceEnd(text, ends, s, t) : n;
        std::int64_t a = s, b = e;
        while (a < b && isBlank(text[static_cast<std::size_t>(a)])) ++a;
        while (b > a && isBlank(text[static_cast<std::size_t>(b - 1)])) --b;
        if (a < b) {
            const TextRange range{static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)};
            chunks.push_back({range, std::u16string(text.substr(range.location, range.length))});
        }
        s = e;
    }
    return chunks;
}

}  // namespace quillar

#pragma once
// Cuts a long text into pieces of bounded length, preferring to cut after the end of a sentence, then after a
// space, and only then anywhere. Each piece keeps its position in the input; lengths and offsets are UTF-16 units.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

struct SentenceChunker {
    struct Chunk {
        TextRange range;      // where the chunk lies in the input
        std::u16string text;  // exactly the input's units in that range
        bool operator==(const Chunk&) const = default;
    };

    // Non-overlapping chunks in text order, trimmed of spaces and line feeds, none longer than `maxLength`. A
    // `maxLength` below 1 or not below the text's length gives the whole text untrimmed (nothing for an empty
    // text).
    static std::vector<Chunk> chunk(std::u16string_view text, std::int64_t maxLength);
};

}  // namespace quillar

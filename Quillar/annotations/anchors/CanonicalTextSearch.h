#pragma once
// Literal text search in which canonically equivalent sequences match: a precomposed accented letter finds its
// decomposed form and the other way round, and a match never ends inside a letter's combining marks. Nothing else
// is folded (case, width and accents count). Ranges are UTF-16 units of the searched text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/annotations/StructuralAnchor.h"

namespace quillar {

class CanonicalTextSearch {
public:
    // The first occurrence of `needle` in `text`; none for an empty needle.
    static std::optional<StructuralAnchor::TextRange> find(std::u16string_view text, std::u16string_view needle);
    // Whether `text` begins / ends with `part` (an empty part always agrees).
    static bool hasPrefix(std::u16string_view text, std::u16string_view part);
    static bool hasSuffix(std::u16string_view text, std::u16string_view part);

private:
    // A text in its canonical decomposition, cut where the decomposition may be cut (before each character that
    // starts a new combining sequence), each decomposed unit knowing the piece of the text it came from.
    struct Decomposed {
        std::u16string units;
        std::vector<std::uint32_t> pieceStart;  // per decomposed unit: the start of its piece in the text
        std::vector<std::uint32_t> pieceEnd;    // …and its end
        std::vector<bool> startsPiece;          // per decomposed unit, and once more at the end (true)
    };
    static Decomposed decompose(std::u16string_view text);
    static std::u16string decomposedNeedle(std::u16string_view needle);
    // Text whose units all lie below U+00C0 holds neither composed letters nor combining marks.
    static bool isPlain(std::u16string_view text);
};

}  // namespace quillar

#pragma once
// A highlight or underline shown over reading text: a UTF-16 range of the text it belongs to (a block's text or a
// caption) with a colour. Most stand for a text annotation of the paper; a transient one is a temporary tint with
// a fixed tag for an id (the reading surface's reveal tint uses "theme-reveal").
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/annotations/TextAnnotationRGBColor.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/reading/text/ReadingAttributedText.h"

namespace quillar {

struct ReadingInlineMarkup {
    std::string annotationID;
    std::int64_t start = 0;  // UTF-16 units
    std::int64_t end = 0;    // exclusive
    TextAnnotationRGBColor color;
    bool isUnderline = false;  // otherwise a highlight
    bool isTransient = false;

    bool operator==(const ReadingInlineMarkup&) const = default;

    // The number of whole characters (extended grapheme clusters) before a UTF-16 offset: an offset inside a
    // character counts only the characters before it; 0 for an offset of 0 or less, the character count past the
    // end.
    static std::int64_t characterOffset(std::int64_t offset, std::u16string_view text);
    // The same over the text's clusters computed once.
    static std::int64_t characterOffset(std::int64_t offset, const std::vector<TextRange>& clusters);

    // The caption text with the markups drawn in list order: a highlight as the colour at 35 % opacity behind the
    // text, an underline as a single line in the colour. Ranges are cut at whole characters; a markup left empty
    // is skipped, and a later markup overwrites the same attribute of an earlier one.
    static ReadingAttributedText attributedCaption(std::u16string_view text,
                                                   const std::vector<ReadingInlineMarkup>& markups);
};

std::size_t hashValue(const ReadingInlineMarkup& markup);

}  // namespace quillar

template <>
struct std::hash<quillar::ReadingInlineMarkup> {
    std::size_t operator()(const quillar::ReadingInlineMarkup& value) const { return quillar::hashValue(value); }
};

#pragma once
// What the line passes of the version-11 estimator hand each other: one record per text line of a page, its inline
// math runs, the role a line gets, and the signature that tells overlaid repeats of a line. Page coordinates, y up.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "Quillar/annotations/AnnotationPosition.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

struct InlineMathRun {
    std::int64_t textOffset = 0;   // UTF-16 offset in the line's text
    std::int64_t utf16Length = 0;
    AnnotationPosition quad;
    bool operator==(const InlineMathRun&) const = default;
};
std::size_t hashValue(const InlineMathRun& run);

struct Line {
    std::int64_t pageIndex = 0;
    double pageHeight = 0;
    std::string text;  // trimmed of white space and line ends
    AnnotationPosition quad;
    double fontSize = 0;  // dominant size, in half points
    bool isBold = false;
    std::string fontName;  // most frequent; empty when none is known
    std::int64_t startCharacterIndex = 0;
    double mathFontRatio = 0;
    std::set<double> significantSizes;
    // Set only by the equation and indent passes.
    std::optional<std::int64_t> equationCluster;
    double columnIndent = 0;
    bool isInlineTail = false;
    std::vector<InlineMathRun> mathRuns;

    double left() const { return quad.topLeft.x; }
    double right() const { return quad.bottomRight.x; }
    double top() const { return quad.topLeft.y; }
    double bottom() const { return quad.bottomRight.y; }
};

enum class LineRole { heading, headerFooter, caption, equation, paragraph };

struct OverlaidSignature {
    std::vector<std::uint32_t> scalars;      // the alphanumeric scalars of the lower-cased text, in order
    std::unordered_set<std::uint64_t> grams;  // FNV-1a of every window of 8 scalars
};

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator

template <>
struct std::hash<quillar::ShippedStructure11::DocumentStructureEstimator::InlineMathRun> {
    std::size_t operator()(const quillar::ShippedStructure11::DocumentStructureEstimator::InlineMathRun& run) const {
        return hashValue(run);
    }
};

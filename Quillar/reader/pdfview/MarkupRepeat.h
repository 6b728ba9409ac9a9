#pragma once
// Whether a new highlight or underline repeats marks already on the passage, decided from geometry alone: line by
// line, across lines and pages. An identical mark is toggled off, one of another colour recoloured, a capture inside
// a longer mark of its colour reported as already marked; anything else is a new mark.
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Quillar/annotations/AnnotationKind.h"
#include "Quillar/annotations/AnnotationPosition.h"
#include "Quillar/annotations/TextAnnotation.h"
#include "Quillar/annotations/TextAnnotationRGBColor.h"

namespace quillar {

struct MarkupRepeat {
    struct Mark {
        std::string id;
        TextAnnotationRGBColor color;
        std::vector<AnnotationPosition> positions;
        bool operator==(const Mark&) const = default;
    };

    // One line span of a position: its page and its horizontal and vertical extent.
    struct Line {
        std::int64_t page = 0;
        double xLower = 0, xUpper = 0;
        double yLower = 0, yUpper = 0;
    };

    struct Decision {
        enum class Kind { remove, recolor, alreadyMarked, newMark };
        Kind kind = Kind::newMark;
        std::vector<std::string> ids;  // for remove and recolor, in the marks' order
        bool operator==(const Decision&) const = default;

        static Decision remove(std::vector<std::string> ids) { return {Kind::remove, std::move(ids)}; }
        static Decision recolor(std::vector<std::string> ids) { return {Kind::recolor, std::move(ids)}; }
        static Decision alreadyMarked() { return {Kind::alreadyMarked, {}}; }
        static Decision newMark() { return {Kind::newMark, {}}; }
    };

    // The live annotations of exactly that kind not in `excluded`, in list order. A single-position highlight takes
    // part only with a non-blank quote and a quad under 40 pt tall, so area highlights never do.
    static std::vector<Mark> marks(AnnotationKind kind, const std::vector<TextAnnotation>& annotations,
                                   const std::set<std::string>& excluded);

    // For each line of `a`, the length of the union of the lines of `b` that share its line (same page, vertical
    // overlap at least half the smaller height), clipped to it; summed over `a`.
    static double coveredLength(const std::vector<Line>& a, const std::vector<Line>& b);

    static std::vector<Line> lines(const std::vector<AnnotationPosition>& positions);

    static Decision decide(const std::vector<AnnotationPosition>& capture, const TextAnnotationRGBColor& color,
                           const std::vector<Mark>& marks);
};

}  // namespace quillar

#pragma once
// Hand-made lines of the version-11 estimator for the tests of its passes: a box in page points (y up) on a
// 612 × 792 page, a font size, and the text.
#include <cstdint>
#include <string>
#include <vector>

#include "Quillar/structure/legacy/ShippedStructure11/records/EstimatorRecords.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator::test {

inline Line makeLine(std::string text, double left, double top, double right, double bottom, double fontSize = 10,
                     std::int64_t pageIndex = 0) {
    Line line;
    line.pageIndex = pageIndex;
    line.pageHeight = 792;
    line.text = std::move(text);
    line.quad = AnnotationPosition{{left, top}, {right, bottom}, pageIndex + 1};
    line.fontSize = fontSize;
    line.fontName = "Times-Roman";
    return line;
}

inline std::vector<std::string> textsOf(const std::vector<Line>& lines) {
    std::vector<std::string> texts;
    for (const auto& line : lines) texts.push_back(line.text);
    return texts;
}

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator::test

#pragma once
// Estimator lines written as a row in a test: the text, its box, font size, page and baseline, and optionally one
// glyph unit per UTF-16 unit spread evenly over the box (white space gets the empty unit), with per-unit overrides.
//
//   Line line = LineFixture(u"Results", {72, 700, 60, 12}, 10).baseline(702).withUnits();
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "Platform/geometry/Rect.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"
#include "Quillar/structure/estimator/records/TextTests.h"

namespace quillar::test {

class LineFixture {
public:
    using Line = DocumentStructureEstimator::Line;
    using UnitGeometry = DocumentStructureEstimator::UnitGeometry;
    using FaceClass = DocumentStructureEstimator::FaceClass;

    // `box` is (left, bottom, width, height) in page points, y upwards.
    LineFixture(std::u16string text, Rect box, double fontSize, std::int64_t pageIndex = 0) : box_(box) {
        line_.text = std::move(text);
        line_.fontSize = fontSize;
        line_.pageIndex = pageIndex;
        line_.pageHeight = 792;
        line_.quad = AnnotationPosition::fromRect(box, pageIndex + 1);
    }

    LineFixture& baseline(double y) {
        line_.baseline = y;
        return *this;
    }
    LineFixture& page(double height, double bottom = 0) {
        line_.pageHeight = height;
        line_.pageBottom = bottom;
        return *this;
    }
    LineFixture& startCharacterIndex(std::int64_t index) {
        line_.startCharacterIndex = index;
        return *this;
    }
    LineFixture& legacyText(std::u16string text) {
        line_.legacyText = std::move(text);
        return *this;
    }
    LineFixture& sideways(bool value = true) {
        line_.sideways = value;
        return *this;
    }
    LineFixture& bold(bool value = true) {
        line_.isBold = value;
        return *this;
    }
    LineFixture& inlineTail(bool value = true) {
        line_.isInlineTail = value;
        return *this;
    }
    // One unit per UTF-16 unit, evenly spaced over the box, on the baseline (or the box's bottom), sized as the line.
    LineFixture& withUnits(FaceClass face = FaceClass::text, bool mono = false) {
        const auto& text = line_.text;
        line_.units.assign(text.size(), UnitGeometry{});
        double step = text.empty() ? 0 : box_.width() / double(text.size());
        double y = line_.baseline.value_or(box_.minY());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (DocumentStructureEstimator::isWhiteSpaceUnit(text[i])) continue;
            double x0 = box_.minX() + step * double(i);
            line_.units[i] = UnitGeometry{x0, x0 + step, y, line_.fontSize, face, false, mono};
        }
        return *this;
    }
    // Replaces one unit (after withUnits).
    LineFixture& unit(std::size_t index, const UnitGeometry& geometry) {
        if (index >= line_.units.size()) line_.units.resize(index + 1);
        line_.units[index] = geometry;
        return *this;
    }
    LineFixture& unitFace(std::size_t index, FaceClass face) {
        if (index < line_.units.size()) line_.units[index].face = face;
        return *this;
    }

    // Listings: one fixed-pitch unit per UTF-16 unit from the box's left edge, `advance` apart (white space gets
    // the empty unit), and a TeX set accent dropped from the text, standing for the combining `mark`.
    LineFixture& monospacedUnits(double advance) {
        withUnits(FaceClass::text, true);
        for (std::size_t i = 0; i < line_.units.size(); ++i) {
            if (line_.units[i].size <= 0) continue;
            line_.units[i].x0 = box_.minX() + advance * double(i);
            line_.units[i].x1 = line_.units[i].x0 + advance;
        }
        return *this;
    }
    LineFixture& droppedAccent(char16_t mark, Point middle, double size) {
        DocumentStructureEstimator::DroppedGlyph glyph;
        glyph.middle = middle;
        glyph.size = size;
        glyph.isSetAccent = true;
        glyph.mark = mark;
        line_.droppedGlyphs.push_back(glyph);
        return *this;
    }
    LineFixture& scriptRun(DocumentStructureEstimator::ScriptRun run) {
        if (!line_.scriptRuns) line_.scriptRuns.emplace();
        line_.scriptRuns->push_back(run);
        return *this;
    }
    LineFixture& droppedGlyph(DocumentStructureEstimator::DroppedGlyph glyph) {
        line_.droppedGlyphs.push_back(std::move(glyph));
        return *this;
    }
    // Any other field: .with([](Line& l) { l.stackedRow = 1; }).
    template <class Edit>
    LineFixture& with(Edit edit) {
        edit(line_);
        return *this;
    }

    Line line() const { return line_; }
    operator Line() const { return line_; }  // NOLINT: fixtures read as lines

private:
    Line line_;
    Rect box_;
};

}  // namespace quillar::test

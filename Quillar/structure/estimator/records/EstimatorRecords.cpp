#include "Quillar/structure/estimator/records/EstimatorRecords.h"

#include <array>
#include <cmath>

#include "Quillar/foundation/records/Hasher.h"

namespace quillar::DocumentStructureEstimator {

namespace {

constexpr std::array<std::string_view, 3> scriptKindRawValues{"sup", "sub", "fragment"};
constexpr std::array<std::string_view, 2> droppedLineRuleRawValues{"inPlaceTwin", "shadowLayer"};

template <class E, std::size_t N>
std::optional<E> caseOfRawValue(const std::array<std::string_view, N>& values, std::string_view raw) {
    for (std::size_t i = 0; i < N; ++i)
        if (values[i] == raw) return static_cast<E>(i);
    return std::nullopt;
}

void hashText(Hasher& hasher, std::u16string_view text) {
    hasher.combine(std::uint64_t(text.size()));
    for (char16_t unit : text) hasher.combine(std::uint64_t(unit));
}

double roundedToStep(double value, double stepsPerUnit) {
    if (!std::isfinite(value)) return value;
    return std::round(value * stepsPerUnit) / stepsPerUnit;
}

}  // namespace

std::optional<FaceClass> faceClassFromRawValue(std::int64_t raw) {
    if (raw < 0 || raw > 4) return std::nullopt;
    return static_cast<FaceClass>(raw);
}

std::size_t hashValue(const DroppedGlyph& glyph) {
    Hasher hasher;
    hashRecordValue(hasher, glyph.middle);
    hashRecordValue(hasher, glyph.advance);
    hashRecordValue(hasher, glyph.size);
    hashRecordValue(hasher, glyph.above);
    hashRecordValue(hasher, glyph.below);
    hashRecordValue(hasher, glyph.isSetAccent);
    hasher.combine(std::uint64_t(glyph.mark));
    hasher.combine(std::uint64_t(glyph.symbol ? 1 : 0));
    if (glyph.symbol) hashText(hasher, *glyph.symbol);
    hasher.combine(std::uint64_t(glyph.composes ? 1 : 0));
    if (glyph.composes) hasher.combine(std::uint64_t(TexMathCodes::rawValue(*glyph.composes)));
    return hasher.finalize();
}

std::size_t hashValue(const InlineMathRun& run) {
    Hasher hasher;
    hasher.combine(std::uint64_t(run.textOffset));
    hasher.combine(std::uint64_t(run.utf16Length));
    hashRecordValue(hasher, run.quad.topLeft.x);
    hashRecordValue(hasher, run.quad.topLeft.y);
    hashRecordValue(hasher, run.quad.bottomRight.x);
    hashRecordValue(hasher, run.quad.bottomRight.y);
    hasher.combine(std::uint64_t(run.quad.page));
    hashRecordValue(hasher, run.boxFromGlyphs);
    return hasher.finalize();
}

std::string_view rawValue(ScriptRun::Kind kind) { return scriptKindRawValues[static_cast<std::size_t>(kind)]; }

std::optional<ScriptRun::Kind> enumFromRawValue(std::type_identity<ScriptRun::Kind>, std::string_view raw) {
    return caseOfRawValue<ScriptRun::Kind>(scriptKindRawValues, raw);
}

std::size_t hashValue(const ScriptRun& run) {
    Hasher hasher;
    hasher.combine(std::uint64_t(run.textOffset));
    hasher.combine(std::uint64_t(run.utf16Length));
    hasher.combine(rawValue(run.kind));
    hashRecordValue(hasher, run.isAttached);
    return hasher.finalize();
}

bool operator==(const PipelineDiagnostics::DroppedLine& a, const PipelineDiagnostics::DroppedLine& b) {
    return a.pageIndex == b.pageIndex && a.rule == b.rule && canonicallyEqual(a.text, b.text);
}

std::string_view rawValue(PipelineDiagnostics::DroppedLine::Rule rule) {
    return droppedLineRuleRawValues[static_cast<std::size_t>(rule)];
}

std::optional<PipelineDiagnostics::DroppedLine::Rule> enumFromRawValue(
    std::type_identity<PipelineDiagnostics::DroppedLine::Rule>, std::string_view raw) {
    return caseOfRawValue<PipelineDiagnostics::DroppedLine::Rule>(droppedLineRuleRawValues, raw);
}

std::size_t hashValue(const PipelineDiagnostics::DroppedLine& line) {
    Hasher hasher;
    hasher.combine(std::uint64_t(line.pageIndex));
    hasher.combine(rawValue(line.rule));
    hashRecordValue(hasher, line.text);
    return hasher.finalize();
}

double roundedToHundredths(double value) { return roundedToStep(value, 100); }

double roundedToHalfPoint(double value) { return roundedToStep(value, 2); }

AnnotationPosition roundedQuad(const Rect& rect, std::int64_t pageIndex) {
    return {Point{roundedToHundredths(rect.minX()), roundedToHundredths(rect.maxY())},
            Point{roundedToHundredths(rect.maxX()), roundedToHundredths(rect.minY())}, pageIndex + 1};
}

bool isMonospaced(const Line& line) {
    std::size_t sized = 0, mono = 0;
    for (const auto& unit : line.units) {
        if (unit.size <= 0) continue;
        ++sized;
        if (unit.mono) ++mono;
    }
    return sized > 0 && 2 * mono >= sized;
}

double heightOnPage(const Line& line, double y) { return y - line.pageBottom; }

bool isInTopBand(const Line& line, double fraction) {
    return heightOnPage(line, line.top()) > line.pageHeight - fraction * line.pageHeight;
}

bool isInBottomBand(const Line& line, double fraction) {
    return heightOnPage(line, line.bottom()) < fraction * line.pageHeight;
}

}  // namespace quillar::DocumentStructureEstimator

#pragma once
// The records that the stages of the structure estimator hand to each other. They are plain values: nothing here is
// stored or sent; the estimator's only output is the document structure. Geometry is in PDF points in page space
// with y upwards, so a line's top (quad.topLeft.y) is larger than its bottom (quad.bottomRight.y). Text the estimator
// indexes or measures is UTF-16; offsets and lengths count UTF-16 units.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/annotations/AnnotationPosition.h"
#include "Quillar/foundation/records/RecordFields.h"
#include "Quillar/structure/estimator/records/TexMathCodes.h"

namespace quillar::DocumentStructureEstimator {

// The face of a glyph's font; the raw values are the per-unit face bytes.
enum class FaceClass : std::uint8_t { unknown = 0, text = 1, italic = 2, mathRoman = 3, math = 4 };

// Any raw value outside 0–4 gives none.
std::optional<FaceClass> faceClassFromRawValue(std::int64_t raw);
constexpr std::uint8_t rawValue(FaceClass face) { return static_cast<std::uint8_t>(face); }

// The role of a line before blocks are assembled.
enum class LineRole { heading, headerFooter, caption, equation, paragraph };

// Margin furniture on the first pages: a sideways stamp in the margin, or small print beside the body.
enum class Furniture { marginStamp, marginNote };

// The geometry of one UTF-16 unit of a line's text. A unit without an upright glyph of positive size, and a unit
// that a repair removed, is all zero with face `unknown`.
struct UnitGeometry {
    double x0 = 0;  // the glyph's origin x
    double x1 = 0;  // x0 plus the advance, a negative advance taken as 0
    double y = 0;   // the glyph's origin y, on its baseline
    double size = 0;  // 0: no glyph
    FaceClass face = FaceClass::unknown;
    bool hangs = false;  // the font reaches more than twice as far below the baseline as above it
    bool mono = false;   // the font is fixed-pitch
    bool operator==(const UnitGeometry&) const = default;
};

// A glyph of a line that no character of its text stands for.
struct DroppedGlyph {
    Point middle;  // the glyph's middle on its baseline
    double advance = 0;
    double size = 0;   // font size
    double above = 0;  // the font's extents above and below the baseline, in font-size units
    double below = 0;
    bool isSetAccent = false;  // a TeX set accent
    std::uint16_t mark = 0;    // the combining mark the glyph stands for, 0 for none
    std::optional<std::u16string> symbol;  // the TeX symbol text of the glyph
    std::optional<TexMathCodes::Mark> composes;  // a mark that composes with the next symbol
    bool operator==(const DroppedGlyph&) const = default;

    // What a glyph that a repair makes, not the glyph scan, takes for its font's extents.
    static constexpr double repairAbove = 0.9;
    static constexpr double repairBelow = 0.3;
};
std::size_t hashValue(const DroppedGlyph& glyph);

// A dropped glyph's sign placed into a line's text.
struct DroppedSign {
    std::int64_t offset = 0;  // the UTF-16 offset before which the sign goes
    double x = 0;             // the glyph's middle x
    double left = 0;          // middle x − half the advance
    std::u16string text;      // the glyph's symbol
    bool operator==(const DroppedSign&) const = default;
};

// Inline mathematics in a line's text.
struct InlineMathRun {
    std::int64_t textOffset = 0;  // UTF-16 offset in the line's text
    std::int64_t utf16Length = 0;
    AnnotationPosition quad;  // corners to the nearest 0.01
    bool boxFromGlyphs = false;  // the box was measured from scanned glyphs
    bool operator==(const InlineMathRun&) const = default;
};
// Feeds the offset, the length, the four coordinates, the page and the flag, in this order; a zero coordinate
// hashes alike whatever its sign, as it compares equal.
std::size_t hashValue(const InlineMathRun& run);

// A raised, lowered or detached stretch of a line's text.
struct ScriptRun {
    enum class Kind { superscript, subscript, fragment };
    std::int64_t textOffset = 0;
    std::int64_t utf16Length = 0;
    Kind kind = Kind::superscript;
    bool isAttached = false;
    bool operator==(const ScriptRun&) const = default;
};
std::string_view rawValue(ScriptRun::Kind kind);  // "sup", "sub", "fragment"
std::optional<ScriptRun::Kind> enumFromRawValue(std::type_identity<ScriptRun::Kind>, std::string_view raw);
std::size_t hashValue(const ScriptRun& run);

// One text line of one page: made by line assembly, then annotated in place by the later stages.
struct Line {
    std::int64_t pageIndex = 0;
    double pageHeight = 0;  // height of the page's media box
    // The lower edge of the page's media box. Bands measured from the page's foot or head use y − pageBottom, so a
    // page whose media box does not start at 0 classifies as the same page at 0 would.
    double pageBottom = 0;
    std::u16string text;  // trimmed; a character removed by a repair becomes U+034F
    AnnotationPosition quad;  // (left, top) and (right, bottom), each to 0.01; page = pageIndex + 1
    double fontSize = 0;      // the most frequent half-point character size
    bool isBold = false;
    std::string fontName;  // the most frequent font name, empty when none
    std::int64_t startCharacterIndex = 0;  // UTF-16 index in the page text of the first non-white character
    double mathFontRatio = 0;
    std::set<double> significantSizes;  // half-point sizes of at least a quarter of the font-carrying characters
    std::optional<std::int64_t> equationCluster;  // document-wide number, from 1
    double columnIndent = 0;  // left − the left edge of the line's column
    bool isInlineTail = false;  // a piece that belongs behind a host line of its row
    bool followsSectionNumber = false;  // a heading's words, whose section number stands apart before them on the row
    double columnWidth = 0;
    std::optional<std::int64_t> stackedRow;  // document-wide number, from 1
    std::optional<std::int64_t> ownerRow;    // index in the page's line list of the host row
    std::vector<InlineMathRun> mathRuns;
    std::vector<std::int64_t> insertedSpaces;  // UTF-16 offsets of spaces the estimator inserted
    std::optional<std::u16string> legacyText;  // the text before the first repair that changed it
    std::vector<DroppedGlyph> droppedGlyphs;
    std::optional<double> baseline;
    std::optional<std::vector<ScriptRun>> scriptRuns;
    std::vector<UnitGeometry> units;  // one per UTF-16 unit of text when they line up, else empty
    std::optional<std::int64_t> verbatimRun;  // listing run (positive) or algorithm block (negative)
    bool sideways = false;
    std::optional<Furniture> furniture;
    bool operator==(const Line&) const = default;

    double left() const { return quad.topLeft.x; }
    double right() const { return quad.bottomRight.x; }
    double top() const { return quad.topLeft.y; }
    double bottom() const { return quad.bottomRight.y; }
    // True when there is one unit per UTF-16 unit of the text.
    bool unitsLineUp() const { return units.size() == text.size(); }
};

// The optional tallies of a pipeline run.
struct PipelineDiagnostics {
    struct DroppedLine {
        enum class Rule { inPlaceTwin, shadowLayer };
        std::int64_t pageIndex = 0;
        Rule rule = Rule::inPlaceTwin;
        std::string text;  // the dropped line's text (UTF-8, for the log)
        // Texts compare by canonical equivalence.
        friend bool operator==(const DroppedLine& a, const DroppedLine& b);
    };

    std::vector<DroppedLine> overlaidLinesDropped;
    std::map<std::int64_t, std::int64_t> lookAlikeLinesSpared;  // page index → look-alike lines kept
    std::vector<std::int64_t> twoColumnPages;
    std::vector<std::int64_t> columnGapPagesLeftAlone;
    std::map<std::int64_t, std::int64_t> droppedGlyphsByPage;
    std::int64_t droppedGlyphsOutsideLines = 0;
    std::vector<std::int64_t> glyphJoinUnreliablePages;
    // 0-based page indices with more lines than pageLineLimit, which the pairwise passes left alone.
    std::vector<std::int64_t> pagesOverLineLimit;
    bool operator==(const PipelineDiagnostics&) const = default;
};
std::string_view rawValue(PipelineDiagnostics::DroppedLine::Rule rule);  // "inPlaceTwin", "shadowLayer"
std::optional<PipelineDiagnostics::DroppedLine::Rule> enumFromRawValue(
    std::type_identity<PipelineDiagnostics::DroppedLine::Rule>, std::string_view raw);
// Feeds the page, the rule's raw value and the text.
std::size_t hashValue(const PipelineDiagnostics::DroppedLine& line);

// ---- records used inside single stages

// An equation cluster of a page chunk, emitted in order with the lines around it.
struct Cluster {
    std::vector<Line> members;
    std::int64_t lastIndex = 0;
    double top = 0;
    double bottom = 0;
    bool operator==(const Cluster&) const = default;
};

// A host line that owns pieces of its row.
struct OwnerRow {
    std::int64_t index = 0;  // the host line
    double baseline = 0;
    double fontSize = 0;
    double left = 0;
    double reach = 0;  // the largest right of the host and its tails
    std::vector<std::pair<double, double>> onBaseline;  // (x0, x1) of the glyphs on the host's baseline
    bool operator==(const OwnerRow&) const = default;
};

// Lines of one signature at one height, a candidate running head or foot.
struct Row {
    std::u16string signature;
    double top = 0;
    std::vector<std::int64_t> indices;
    std::set<std::int64_t> pages;
    bool operator==(const Row&) const = default;
};

enum class Place { off, on, gap, scriptRaised, scriptLowered, piece };

// One unit of a stacked row under its script check.
struct Unit {
    Place place = Place::off;
    std::optional<std::u16string> character;  // one grapheme cluster
    UnitGeometry geometry;
    Rect box;
    bool operator==(const Unit&) const = default;
};

enum class Level { body, small, superscript, subscript, space };

// What one text line needs of a font, cached per font while the line is built.
struct FontFacts {
    double roundedSize = 0;  // point size to the nearest half point
    std::string name;
    bool isBold = false;
    bool isMath = false;
    bool operator==(const FontFacts&) const = default;
};

// The scalars and scalar grams of a line, compared to find overlaid text.
struct OverlaidSignature {
    std::vector<std::uint32_t> scalars;
    std::set<std::uint64_t> grams;
    bool operator==(const OverlaidSignature&) const = default;
};

// ---- shared helpers

// To the nearest 0.01 and the nearest 0.5, halves away from zero; a value that is not finite stays as it is.
double roundedToHundredths(double value);
double roundedToHalfPoint(double value);
// The region of a rectangle on the page with index pageIndex: (minX, maxY) and (maxX, minY), each to 0.01.
AnnotationPosition roundedQuad(const Rect& rect, std::int64_t pageIndex);
// At least one unit has a glyph, and at least half of the units with a glyph are in a fixed-pitch font.
bool isMonospaced(const Line& line);

// The share of the page height that makes its head and foot margin bands.
inline constexpr double marginBandFraction = 0.06;
// How far y lies above the lower edge of the line's page.
double heightOnPage(const Line& line, double y);
// The line's top lies in the top `fraction` of its page / its bottom in the bottom `fraction`.
bool isInTopBand(const Line& line, double fraction);
bool isInBottomBand(const Line& line, double fraction);

}  // namespace quillar::DocumentStructureEstimator

QUILLAR_RECORD_STD_HASH(quillar::DocumentStructureEstimator::DroppedGlyph)
QUILLAR_RECORD_STD_HASH(quillar::DocumentStructureEstimator::InlineMathRun)
QUILLAR_RECORD_STD_HASH(quillar::DocumentStructureEstimator::ScriptRun)
QUILLAR_RECORD_STD_HASH(quillar::DocumentStructureEstimator::PipelineDiagnostics::DroppedLine)

#pragma once
// Reading mode's layout of a paper: from the document structure to the blocks the reader shows. Pure functions on
// values; any thread may call them. Page coordinates have y upwards; every quad is read through its rectangle, so
// the order of its corners never matters.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/reading/layout/LayoutDiagnostics.h"
#include "Quillar/reading/layout/ReadingBlock.h"
#include "Quillar/reading/layout/ReadingPage.h"
#include "Quillar/structure/model/CaptionLabel.h"
#include "Quillar/structure/model/DocumentAST.h"
#include "Quillar/structure/model/DocumentBlock.h"

namespace quillar::ReadingModeLayoutEngine {

// ---- pages (ReadingModeLayoutEngine+Pages.cpp)

// The blocks split into pages of the given height by an estimate of each block's height; one page numbered 1
// holding everything when the height is not positive or there are no blocks. A block taller than a page stands
// alone on its page.
std::vector<ReadingPage> paginate(const std::vector<ReadingBlock>& blocks, double pageHeight);

// The block that stands for a PDF page (counted from 1): the first block that is neither a figure nor a table and
// starts on that page or later, else the first block of any kind that does, else the last block; none without blocks.
std::optional<std::string> blockIDForPage(std::int64_t page, const std::vector<ReadingBlock>& blocks);

// ---- suppress zones and the block filter (ReadingModeLayoutEngine+Zones.cpp, +Filter.cpp)

// A rectangle on a page around a figure or table whose text does not belong in the reading column.
struct SuppressZone {
    std::string captionBlockID;  // for a float without caption, the float's own id
    std::int64_t page = 0;
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;
    bool isDetected = false;  // from a region rectangle or a float block; false when estimated around a caption
    bool operator==(const SuppressZone&) const = default;
};

// The zone as the diagnostics report it.
LayoutDiagnostics::Zone diagnosticsZone(const SuppressZone& zone);

// The zones of the captions (sorted by reading order): a detected zone around the caption's region rectangle when
// there is one, else one estimated zone per page the caption lies on. Captions without quads have none.
std::vector<SuppressZone> captionZones(const std::vector<DocumentBlock>& captions,
                                       const std::unordered_map<std::string, Rect>& regionRects);

// The zones of figure and table blocks without caption: their first quad widened by 8 points.
std::vector<SuppressZone> floatZones(const std::vector<DocumentBlock>& floats);

// Whether a heading, paragraph, equation or reference block lies wholly inside a zone that counts for it:
// estimated zones catch only paragraphs of at most 160 characters.
bool isInsideZone(const DocumentBlock& block, const std::vector<SuppressZone>& zones);

// Page furniture left in the text: nothing, at most 4 digits, or a single symbol.
bool isArtifactText(const std::optional<std::string>& text);

// Ids of headings that lie inside a detected zone and are labels of the figure rather than section headings.
std::set<std::string> headingsInFigures(const std::vector<DocumentBlock>& blocks,
                                        const std::vector<SuppressZone>& zones);

// The blocks that belong in the reading column, in input order; every drop with a reason is appended to `dropped`.
// The relaxed filter keeps almost everything: it makes no zone test and returns unknown blocks as paragraphs.
std::vector<DocumentBlock> filterBlocks(const std::vector<DocumentBlock>& blocks,
                                        const std::vector<SuppressZone>& zones, bool relaxed,
                                        std::vector<LayoutDiagnostics::DroppedBlock>& dropped);

// The raw name of a structure kind as the diagnostics write it.
std::string kindName(DocumentBlockKind kind);

// The first `count` characters (grapheme clusters) of a text.
std::string characterPrefix(std::string_view text, std::size_t count);

// ---- footnotes and margin notes (ReadingModeLayoutEngine+Footnotes.cpp)

// Small print at the foot of a page that may be a footnote.
struct Candidate {
    std::string id;
    std::string text;  // empty when the block has none
    double topY = 0;   // highest y over the block's quads
    double minX = 0;
    double maxX = 0;
    bool operator==(const Candidate&) const = default;
};

// One line of body text: its x range and its bottom.
struct BodySegment {
    double minX = 0;
    double maxX = 0;
    double bottom = 0;
    bool operator==(const BodySegment&) const = default;
};

// The ids of the kept blocks (in reading order) that are footnotes: clusters of small print below the body text of
// their column with at least one member that starts like a footnote. Small print overlapping a figure or table
// quad is body text.
std::set<std::string> footnoteIDs(const std::vector<DocumentBlock>& keptBlocks,
                                  const std::vector<DocumentBlock>& figureTableBlocks);

// The heights of the block's lines, leaving out lines with inline formulas when others remain.
std::vector<double> lineHeights(const DocumentBlock& block);
// The font sizes of the block's lines; empty unless every line has a positive one.
std::vector<double> lineFontSizes(const DocumentBlock& block);
// The upper median; none for an empty list.
std::optional<double> median(std::vector<double> values);

// A marker, a superscript or a number opens a footnote anywhere; front-matter phrases only on pages 1 and 2.
bool startsLikeFootnote(std::string_view text, std::int64_t page);
// One to three digits followed by white space or directly by a capital letter.
bool startsWithFootnoteNumber(std::string_view text);

// ---- paragraph continuation (ReadingModeLayoutEngine+Continuation.cpp)

// A short paragraph's text with digits removed, upper-cased and its white space folded, and the top of its
// first line: what repeats when the paragraph is a running head.
struct RunningHeadKey {
    std::string key;
    double top = 0;
    bool operator==(const RunningHeadKey&) const = default;
};

// Per key, the (source page, top) of every block that has it, in block order.
using RunningHeadTable = std::map<std::string, std::vector<std::pair<std::int64_t, double>>>;

// Sets `continuesIntoNext` on every paragraph that is cut mid-flow and carried on by the next block.
void markContinuations(std::vector<ReadingBlock>& blocks, const DocumentAST& ast);

// The key of a reading block, when it is a short paragraph with a letter whose source block has quads.
std::optional<RunningHeadKey> runningHeadKey(const ReadingBlock& block,
                                             const std::unordered_map<std::string, const DocumentBlock*>& astBlocks);

// Whether block `index` repeats at the same height (within 3 points) on more than two pages.
bool isRunningHead(std::size_t index, const std::vector<std::optional<RunningHeadKey>>& keys,
                   const RunningHeadTable& table);

// Whether `second` carries on the text of `first`: no sentence end, first's last line full, second's first line
// flush left, and second does not open a theorem-like statement.
bool continues(const DocumentBlock& first, const DocumentBlock& second);

// ---- the pass (ReadingModeLayoutEngine.cpp)

// The reading blocks of a paper in reading order, and what the pass dropped, placed and suppressed. `regionRects`
// are the caller's figure regions by caption id (else the float's id); the AST's own regions fill the gaps. Pure.
std::pair<std::vector<ReadingBlock>, LayoutDiagnostics> layout(const DocumentAST& ast,
                                                               const std::unordered_map<std::string, Rect>& regionRects);

// The reading block of a heading, paragraph, equation, figure, table or reference block; none for other kinds.
std::optional<ReadingBlock> makeReadingBlock(const DocumentBlock& block, std::int64_t position);

// ---- figure and table placement (ReadingModeLayoutEngine+Placement.cpp)

// Captions without a region whose number is letter-prefixed (A1, S2) or that label a scheme become paragraphs.
std::vector<DocumentBlock> demoteCaptions(std::vector<DocumentBlock> blocks,
                                          const std::unordered_map<std::string, Rect>& regionRects);

// The labels of floats collected after the reference list (a manuscript's end matter), when the captions after it
// fill every page from the first of them to the paper's last, less the labels also used before it.
std::set<CaptionLabel> endMatterLabels(const std::vector<DocumentBlock>& sortedCaptions, const DocumentAST& ast);

// The kept, non-footnote blocks filed under every page they have a quad on, in reading order.
using BlocksByPage = std::unordered_map<std::int64_t, std::vector<const DocumentBlock*>>;

struct CaptionPlacements {
    std::unordered_map<std::string, double> insertionKeys;  // by caption id
    std::vector<LayoutDiagnostics::FigurePlacement> placements;  // caption order
};

// Where each caption's float goes: after the block citing it on a nearby page, else by the caption's own order.
CaptionPlacements placeCaptions(const std::vector<DocumentBlock>& sortedCaptions, const DocumentAST& ast,
                                const BlocksByPage& blocksByPage, const std::set<CaptionLabel>& endMatter);

// The figure or table block made from a caption.
ReadingBlock floatBlock(const DocumentBlock& caption, const std::optional<Rect>& region);

// Verbatim paragraphs printed inside a float's zone (code in a listing figure), joined by line feeds, by the
// zone's caption id.
std::unordered_map<std::string, std::string> floatTexts(const std::vector<DocumentBlock>& blocks,
                                                        const std::vector<SuppressZone>& zones);

// ---- outline anchors (ReadingModeLayoutEngine+OutlineAnchors.cpp)

// Where an outline entry points in reading mode: a block and the UTF-16 offset in its text where the title begins.
struct OutlineAnchor {
    std::string blockID;
    std::int64_t characterIndex = 0;
    bool operator==(const OutlineAnchor&) const = default;
};

// A title or text reduced for comparison: normalised block text without leading numbering, runs of anything but
// letters and digits made one space.
std::string normalizedOutlineTitle(std::string_view text);

// The block an outline entry stands for: a heading with its title on its page (or the next), else the first block
// below its point, else the block whose line opens with the title, else the page's block. None without destination.
std::optional<OutlineAnchor> outlineAnchor(const DocumentOutlineNode& node, const DocumentAST* ast,
                                           const std::vector<ReadingBlock>& blocks);

// ---- captions (ReadingModeLayoutEngine.cpp)

// A caption's text without its trailing lines that lie inside the figure's region (a caption the figure's box
// swallowed in part). The text is cut before line k when the caption has a line-map entry per quad, its first line
// lies outside the region, and line k and every later line lie inside it on the first line's page; the cut text is
// trimmed. The whole text when nothing qualifies or the cut leaves nothing; none when the caption has no text.
std::optional<std::string> captionTextOutsideRegion(const DocumentBlock& caption, const std::optional<Rect>& region);

}  // namespace quillar::ReadingModeLayoutEngine

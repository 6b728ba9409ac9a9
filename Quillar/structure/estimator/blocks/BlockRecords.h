#pragma once
// The block builders of block assembly: each turns one group of consecutive lines into one block of the document
// structure (paragraph, heading with its outline entry, caption or reference entry, display equation, code listing,
// header/footer line) and the records a block carries: its line map, legacy edits, script runs, dropped-glyph boxes,
// equation text and equation region.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/structure/estimator/records/CountModes.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"
#include "Quillar/structure/estimator/text/HyphenVocabulary.h"
#include "Quillar/structure/estimator/listings/Listings.h"
#include "Quillar/structure/model/DocumentAST.h"

namespace quillar::DocumentStructureEstimator {

using OutlineEntry = SizedOutlineEntry<DocumentOutlineNode>;  // (heading size, own level, node)

// What block assembly carries from block to block.
struct BlockAssemblyState {
    explicit BlockAssemblyState(const HyphenVocabulary& vocabulary) : vocabulary(vocabulary) {}

    const HyphenVocabulary& vocabulary;
    std::vector<DocumentBlock> blocks;
    std::int64_t blockCounter = 0;
    std::int64_t readingOrder = 0;
    std::optional<std::string> currentSectionId;
    std::optional<std::string> paragraphSectionId;  // captured when the pending paragraph started
    bool topLevelHeading = false;                   // the pending heading opens or closes a reference list
    bool bodyStarted = false;                       // a paragraph of 120 characters or more has been made
    std::vector<OutlineEntry> frontEntries;
    std::vector<OutlineEntry> bodyEntries;

    // Front entries join the body entries when there is at most one of them (a title alone), and are dropped
    // otherwise (a title and author lines).
    void settleFrontEntries();
};

// Builders: each makes one block of the group, appends it, advances the counters and empties the group; an empty
// group makes nothing.
void flushParagraph(std::vector<Line>& group, BlockAssemblyState& state);
void flushHeading(std::vector<Line>& group, BlockAssemblyState& state);
// Caption or reference entry.
void flushBlock(std::vector<Line>& group, DocumentBlockKind kind, BlockAssemblyState& state);
void flushEquation(std::vector<Line>& group, BlockAssemblyState& state);
void flushListing(std::vector<Line>& group, BlockAssemblyState& state);
// A header or footer line makes a block of its own.
void appendHeaderFooterBlock(const Line& line, BlockAssemblyState& state);

// Records.
std::vector<DocumentBlockLine> lineMap(const std::vector<Line>& lines, const HyphenVocabulary& vocabulary, bool join);
// The runs where the line's text differs from its legacy text (inserted positions passed over), ending within
// `lengthLimit`; none without a legacy text, when the lengths do not agree, or without a difference.
std::optional<std::vector<DocumentBlockLegacyEdit>> legacyEdits(const Line& line, std::int64_t lengthLimit);
std::optional<std::vector<DocumentScriptRun>> blockScripts(const std::vector<Line>& lines,
                                                           const HyphenVocabulary& vocabulary);
// The lines' texts left to right (2-point columns, top first inside one), a line holding the equation number last.
std::u16string equationText(const std::vector<Line>& lines);
std::optional<std::vector<AnnotationPosition>> glyphBoxes(const std::vector<Line>& lines);
// The union of the lines on the first line's page, each cut to three font sizes about its middle.
std::optional<AnnotationPosition> clampedFirstPageRegion(const std::vector<Line>& lines);
std::vector<DocumentBlockLine> listingLineMap(const std::vector<Line>& lines, const ListingText& listing);

}  // namespace quillar::DocumentStructureEstimator

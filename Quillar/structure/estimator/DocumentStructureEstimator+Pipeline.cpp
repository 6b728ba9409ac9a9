#include <algorithm>
#include <map>
#include <numeric>

#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdfcontent/PDFContentDocument.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/ink/StableBlockIDs.h"
#include "Quillar/pdf/glyphs/PageGlyphScanner.h"
#include "Quillar/structure/estimator/blocks/BlockAssembly.h"
#include "Quillar/structure/estimator/blocks/CitationMentions.h"
#include "Quillar/structure/estimator/classification/ColumnDetection.h"
#include "Quillar/structure/estimator/DocumentStructureEstimator.h"
#include "Quillar/structure/estimator/records/EstimatorLimits.h"
#include "Quillar/structure/estimator/lines/LineAssembly.h"
#include "Quillar/structure/estimator/records/LineMeasures.h"
#include "Quillar/structure/estimator/classification/LineRoles.h"
#include "Quillar/structure/estimator/classification/BandRescue.h"
#include "Quillar/structure/estimator/listings/Listings.h"
#include "Quillar/structure/estimator/text/MarginFurniture.h"
#include "Quillar/structure/estimator/text/OverlaidText.h"
#include "Quillar/structure/estimator/classification/PageClassification.h"
#include "Quillar/structure/estimator/classification/PageLineOrder.h"
#include "Quillar/structure/estimator/blocks/ReferenceSections.h"
#include "Quillar/structure/estimator/classification/RunningLines.h"
#include "Quillar/structure/estimator/rows/StackedRows.h"

namespace quillar::DocumentStructureEstimator {

namespace {

using Pages = std::vector<std::vector<Line>>;

struct ReadPages {
    Pages pages;
    std::vector<DocumentHiddenTextDrops> hiddenDrops;
};

// A page with more lines than the pairwise passes can afford keeps its first lines: the result stays the same on
// every run, whatever the machine, which a time budget would not give.
void capPageLines(std::vector<Line>& lines, std::size_t pageIndex) {
    if (!exceedsPageLineLimit(lines.size())) return;
    DiagnosticsLog::append("reading-structure", "page " + std::to_string(pageIndex + 1) + ": kept the first " +
                                                    std::to_string(pageLineLimit) + " of " +
                                                    std::to_string(lines.size()) + " lines");
    lines.resize(pageLineLimit);
}

void tallyGlyphJoin(const PageGlyphJoin& join, const std::vector<Line>& lines, std::size_t pageIndex,
                    PipelineDiagnostics& diagnostics) {
    if (!join.isReliable) diagnostics.glyphJoinUnreliablePages.push_back(static_cast<std::int64_t>(pageIndex));
    if (join.dropped.empty()) return;
    const auto dropped = static_cast<std::int64_t>(join.dropped.size());
    diagnostics.droppedGlyphsByPage[static_cast<std::int64_t>(pageIndex)] = dropped;
    std::int64_t inLines = 0;
    for (const auto& line : lines) inLines += static_cast<std::int64_t>(line.droppedGlyphs.size());
    diagnostics.droppedGlyphsOutsideLines += dropped - inLines;
}

ReadPages readPages(const platform::PDFDocument& document, const platform::PDFContentDocument* content,
                    std::size_t pagesRead, PipelineDiagnostics* diagnostics) {
    ReadPages read;
    PageGlyphScanner scanner;
    const std::size_t contentPages = content ? content->pageCount() : 0;
    for (std::size_t i = 0; i < pagesRead; ++i) {
        std::optional<platform::PDFPage> page;
        try {
            page = document.page(i);
        } catch (const std::exception&) {
            continue;  // a page the document does not give makes no entry
        }
        std::optional<platform::PDFContentPage> contentPage;
        if (i < contentPages) {
            try {
                contentPage = content->page(i);
            } catch (const std::exception&) {
                contentPage.reset();
            }
        }
        AssembledPage assembled = assembleLines(*page, contentPage ? &*contentPage : nullptr,
                                                static_cast<std::int64_t>(i), contentPage ? &scanner : nullptr);
        capPageLines(assembled.lines, i);
        if (assembled.join && assembled.join->hiddenCharacterCount >= 1)
            read.hiddenDrops.push_back({static_cast<std::int64_t>(i) + 1, assembled.join->hiddenLineCount,
                                        assembled.join->hiddenCharacterCount});
        if (diagnostics && assembled.join) tallyGlyphJoin(*assembled.join, assembled.lines, i, *diagnostics);
        read.pages.push_back(std::move(assembled.lines));
    }
    return read;
}

std::vector<DocumentOverlaidLineDrops> dropOverlaidLines(Pages& pages, PipelineDiagnostics* diagnostics) {
    const OverlaidLines overlaid = findOverlaidLines(pages);
    std::vector<DocumentOverlaidLineDrops> drops;
    for (std::size_t e = 0; e < pages.size(); ++e) {
        if (pages[e].empty()) continue;
        const std::int64_t pageIndex = pages[e].front().pageIndex;
        const auto& twins = overlaid.twins[e];
        const auto& shadows = overlaid.shadows[e];
        if (!twins.empty() || !shadows.empty())
            drops.push_back({pageIndex + 1, static_cast<std::int64_t>(twins.size()),
                             static_cast<std::int64_t>(shadows.size())});
        if (!diagnostics) continue;
        if (!overlaid.spared[e].empty())
            diagnostics->lookAlikeLinesSpared[pageIndex] = static_cast<std::int64_t>(overlaid.spared[e].size());
        for (std::size_t l = 0; l < pages[e].size(); ++l) {
            using Rule = PipelineDiagnostics::DroppedLine::Rule;
            const Line& line = pages[e][l];
            if (twins.contains(l)) diagnostics->overlaidLinesDropped.push_back({line.pageIndex, Rule::inPlaceTwin, utf8(line.text)});
            else if (shadows.contains(l))
                diagnostics->overlaidLinesDropped.push_back({line.pageIndex, Rule::shadowLayer, utf8(line.text)});
        }
    }
    pages = removingOverlaidLines(std::move(pages), overlaid.twins, overlaid.shadows);
    return drops;
}

double bodySizeOf(const Pages& pages) { return bodyFontSize(pages); }

Pages takeMarginFurniture(Pages& pages, double bodySize) {
    Pages furniture(pages.size());
    std::optional<Rect> firstPageNotes;
    for (std::size_t e = 0; e < pages.size(); ++e) {
        auto& lines = pages[e];
        if (lines.empty() || lines.front().pageIndex > 1) continue;
        const bool firstPage = lines.front().pageIndex == 0;
        MarginFurniture found =
            detectMarginFurniture(lines, firstPage, firstPage ? std::nullopt : firstPageNotes, bodySize);
        if (firstPage) firstPageNotes = found.noteRegion;
        if (std::none_of(found.furniture.begin(), found.furniture.end(), [](const auto& f) { return f.has_value(); }))
            continue;
        std::vector<Line> kept;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            if (l < found.furniture.size() && found.furniture[l]) {
                lines[l].furniture = found.furniture[l];
                furniture[e].push_back(std::move(lines[l]));
            } else {
                kept.push_back(std::move(lines[l]));
            }
        }
        lines = std::move(kept);
    }
    return furniture;
}

void runPagePasses(Pages& pages, double bodySize, PipelineDiagnostics* diagnostics) {
    std::int64_t listingCounter = 0, stackedCounter = 0, clusterCounter = 0;
    for (auto& lines : pages) {
        bool listingsRan = detectListingRuns(lines, listingCounter);
        bool rowsRan = groupStackedRows(lines, stackedCounter);
        if (diagnostics && (!listingsRan || !rowsRan) && !lines.empty())
            diagnostics->pagesOverLineLimit.push_back(lines.front().pageIndex);
        classifyPageLines(lines, clusterCounter, bodySize);
    }
}

ColumnReading readingOf(const std::vector<Line>& lines) {
    ColumnReading reading;
    reading.split = findColumnSplit(lines);
    if (!reading.split) return reading;
    const ColumnEvidence evidence = gatherColumnEvidence(lines, reading.split->x, reading.split->contentWidth);
    reading.showsTwoColumns = evidenceShowsTwoColumns(evidence);
    reading.readsAsOneColumn = !evidence.secondColumn && evidence.spanning >= 6 &&
                               static_cast<std::int64_t>(evidence.first.size() + evidence.second.size()) <
                                   evidence.spanning;
    return reading;
}

// The pages' lines in reading order, each page's furniture after it; the pages and the furniture are left empty.
std::vector<Line> documentLines(Pages& pages, Pages& furniture, PipelineDiagnostics* diagnostics) {
    std::vector<ColumnReading> readings;
    readings.reserve(pages.size());
    for (const auto& lines : pages) readings.push_back(readingOf(lines));
    const bool twoColumnDocument = documentIsTwoColumn(pages, readings);
    std::vector<Line> out;
    for (std::size_t e = 0; e < pages.size(); ++e) {
        std::vector<Line> lines = std::move(pages[e]);
        const ColumnReading& reading = readings[e];
        if (reading.split) {
            const bool inColumns =
                reading.showsTwoColumns || (twoColumnDocument && !reading.readsAsOneColumn);
            if (diagnostics && !lines.empty())
                (inColumns ? diagnostics->twoColumnPages : diagnostics->columnGapPagesLeftAlone)
                    .push_back(lines.front().pageIndex);
            if (inColumns) lines = orderLinesInColumns(lines, reading.split->x, reading.split->contentWidth);
        }
        lines = gatherListingRuns(gatherEquationClusters(placeSectionNumbers(attachInlineTails(std::move(lines)))));
        out.insert(out.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
        out.insert(out.end(), std::make_move_iterator(furniture[e].begin()), std::make_move_iterator(furniture[e].end()));
    }
    return out;
}

bool isPlainOrHeading(LineRole role) { return role == LineRole::paragraph || role == LineRole::heading; }

std::vector<LineRole> lineRoles(const std::vector<Line>& lines, const std::string& bodyName, double bodySize,
                                std::size_t pagesRead) {
    std::vector<LineRole> roles;
    roles.reserve(lines.size());
    for (const auto& line : lines) {
        if (line.furniture)
            roles.push_back(*line.furniture == Furniture::marginStamp ? LineRole::headerFooter : LineRole::paragraph);
        else if (line.verbatimRun)
            roles.push_back(LineRole::paragraph);
        else
            roles.push_back(classifyLineRole(line, bodyName, true, bodySize));
    }
    auto plain = [&lines](std::size_t i) { return !lines[i].verbatimRun && !lines[i].furniture; };
    auto joinNumberedHeadings = [&](bool allowBand, auto considered) {
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (plain(i) && plain(i + 1) && considered(i) && considered(i + 1) && isPlainOrHeading(roles[i]) &&
                isPlainOrHeading(roles[i + 1]) &&
                readsAsNumberedHeading(lines[i], lines[i + 1], bodyName, allowBand, bodySize))
                roles[i] = roles[i + 1] = LineRole::heading;
    };
    joinNumberedHeadings(true, [](std::size_t) { return true; });
    const std::vector<std::size_t> rescued = rescueBandLines(lines, roles);
    for (std::size_t i : rescued)
        if (plain(i)) roles[i] = classifyLineRole(lines[i], bodyName, false, bodySize);
    joinNumberedHeadings(false, [&](std::size_t i) { return std::binary_search(rescued.begin(), rescued.end(), i); });
    const auto pageCount = static_cast<std::int64_t>(pagesRead);
    demoteRecurringHeadings(roles, lines, pageCount);
    for (std::size_t i : findRunningLines(lines, roles, pageCount))
        if (plain(i)) roles[i] = LineRole::headerFooter;
    return roles;
}

}  // namespace

std::optional<DocumentAST> runPipeline(const platform::PDFDocument& document,
                                       const platform::PDFContentDocument* content, const std::string& fileId,
                                       PipelineDiagnostics* diagnostics) {
    const std::size_t pageCount = document.pageCount();
    if (pageCount < 1) return std::nullopt;
    const std::size_t pagesRead = std::min(pageCount, pipelinePageLimit);

    ReadPages read = readPages(document, content, pagesRead, diagnostics);
    Pages& pages = read.pages;
    std::vector<DocumentOverlaidLineDrops> overlaidDrops = dropOverlaidLines(pages, diagnostics);
    const double bodySize = bodySizeOf(pages);
    if (!(bodySize > 0)) return std::nullopt;

    Pages furniture = takeMarginFurniture(pages, bodySize);
    runPagePasses(pages, bodySize, diagnostics);
    // Named in page order, before the pages' lines move into reading order.
    const std::string bodyName = bodyFontName(pages);
    const std::vector<Line> lines = documentLines(pages, furniture, diagnostics);
    if (lines.empty()) return std::nullopt;

    std::vector<LineRole> roles = lineRoles(lines, bodyName, bodySize, pagesRead);
    const ReferenceSections references = markReferenceSections(lines, roles, bodySize);
    for (std::size_t i : references.promotedHeadings)
        if (i < roles.size()) roles[i] = LineRole::heading;
    AssembledBlocks assembled = assembleBlocks(lines, roles, references);
    std::vector<DocumentCitationMention> mentions =
        citationMentions(lines, assembled.roles, assembled.blocks, document);

    DocumentAST ast;
    ast.fileId = fileId;
    ast.schemaVersion = DocumentAST::currentSchemaVersion;
    ast.source = DocumentStructureSource::heuristic;
    ast.outline = std::move(assembled.outline);
    ast.blocks = std::move(assembled.blocks);
    ast.citationMentions = std::move(mentions);
    ast.builtAt = std::chrono::system_clock::now();
    if (!overlaidDrops.empty()) ast.overlaidLineDrops = std::move(overlaidDrops);
    if (!read.hiddenDrops.empty()) ast.hiddenTextDrops = std::move(read.hiddenDrops);
    return assignBlockIdentities(std::move(ast));
}

std::optional<DocumentAST> estimate(const platform::PDFDocument& document, const platform::PDFContentDocument* content,
                                    const std::string& fileId) {
    auto ast = runPipeline(document, content, fileId, nullptr);
    if (!ast || ast->blocks.empty()) return std::nullopt;
    return ast;
}

DocumentAST assignBlockIdentities(DocumentAST ast) {
    std::map<std::size_t, std::optional<std::string>> fullTexts;
    for (std::size_t i = 0; i < ast.blocks.size(); ++i) {
        auto& block = ast.blocks[i];
        if (!block.textWithoutInsertedSigns) continue;
        fullTexts[i] = block.text;
        block.text = std::move(*block.textWithoutInsertedSigns);
        block.textWithoutInsertedSigns.reset();
    }
    DocumentAST out = assignStableBlockIDs(ast);
    for (auto& [i, text] : fullTexts) out.blocks[i].text = std::move(text);
    return out;
}

}  // namespace quillar::DocumentStructureEstimator

#include "Quillar/structure/legacy/ShippedStructure11/EstimatorDriver.h"

#include <algorithm>
#include <exception>
#include <map>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/structure/legacy/ShippedStructure11/blocks/BlockAssembly.h"
#include "Quillar/structure/legacy/ShippedStructure11/blocks/BlockIdentity.h"
#include "Quillar/structure/legacy/ShippedStructure11/blocks/CitationMentions.h"
#include "Quillar/structure/legacy/ShippedStructure11/classification/ColumnIndents.h"
#include "Quillar/structure/legacy/ShippedStructure11/lines/LineBuilding.h"
#include "Quillar/structure/legacy/ShippedStructure11/classification/LineRoles.h"
#include "Quillar/structure/legacy/ShippedStructure11/blocks/OutlineStructure.h"
#include "Quillar/structure/legacy/ShippedStructure11/text/OverlaidText.h"
#include "Quillar/structure/legacy/ShippedStructure11/classification/ReadingOrder.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/TextMeasures.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

namespace {

// The pages read by the main pass, kept for placing the citation mentions.
struct ReadPages {
    std::vector<std::vector<Line>> lines;
    std::map<std::int64_t, platform::PDFPageText> texts;  // by page index; pages with lines only
};

std::size_t pagesToRead(const platform::PDFDocument& document) {
    return std::min(document.pageCount(), mainPassPageLimit);
}

ReadPages readPages(const platform::PDFDocument& document) {
    ReadPages read;
    const std::size_t count = pagesToRead(document);
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<platform::PDFPageAttributedText> text;
        double height = 0;
        try {
            const platform::PDFPage page = document.page(i);
            height = page.mediaBox().height();
            text = page.attributedText();
        } catch (const std::exception&) {
            continue;  // a page that cannot be opened contributes nothing
        }
        std::vector<Line> lines;
        if (!text->text.characters.empty() && height > 0) {
            const PageView view{*text, std::int64_t(i), height};
            for (const auto& range : text->text.lines()) collectPageLine(view, range, lines);
        }
        if (!lines.empty()) read.texts.emplace(std::int64_t(i), std::move(text->text));
        read.lines.push_back(std::move(lines));
    }
    return read;
}

std::vector<Line> concatenated(const std::vector<std::vector<Line>>& pages) {
    std::vector<Line> all;
    for (const auto& page : pages) all.insert(all.end(), page.begin(), page.end());
    return all;
}

// Steps 5: the per-page passes, in page order, sharing the document's cluster counter.
std::vector<Line> orderedDocumentLines(const std::vector<std::vector<Line>>& pages, double bodySize) {
    std::int64_t clusterCounter = 0;
    std::vector<Line> lines;
    for (const auto& page : pages) {
        std::vector<Line> pageLines = page;
        markIndentsAndEquations(pageLines, clusterCounter, bodySize);
        pageLines = gatherEquationClusters(attachInlineTails(orderTwoColumnPage(std::move(pageLines))));
        lines.insert(lines.end(), pageLines.begin(), pageLines.end());
    }
    return lines;
}

}  // namespace

std::vector<std::vector<Line>> readPageLines(const platform::PDFDocument& document) {
    return readPages(document).lines;
}

std::optional<DocumentAST> runMainPass(const platform::PDFDocument& document, const std::string& fileId) {
    if (document.pageCount() < 1) return std::nullopt;
    ReadPages read = readPages(document);
    const std::vector<std::vector<Line>> filtered = dropOverlaidText(read.lines);
    const std::vector<Line> filteredLines = concatenated(filtered);
    const double bodySize = bodyFontSize(filteredLines);
    if (!(bodySize > 0)) return std::nullopt;

    const std::vector<Line> lines = orderedDocumentLines(filtered, bodySize);
    if (lines.empty()) return std::nullopt;
    const std::string bodyName = bodyFontName(filteredLines).value_or(std::string());
    std::vector<LineRole> roles;
    roles.reserve(lines.size());
    for (const auto& line : lines) roles.push_back(classifyLine(line, bodyName, bodySize));
    markRepeatedFurniture(roles, lines, std::int64_t(pagesToRead(document)));

    AssembledBlocks assembled = assembleBlocks(lines, roles);
    const PageTextSource pageTexts = [&read](std::int64_t pageIndex) -> const platform::PDFPageText* {
        auto found = read.texts.find(pageIndex);
        return found == read.texts.end() ? nullptr : &found->second;
    };
    DocumentAST ast;
    ast.fileId = fileId;
    ast.schemaVersion = 4;
    ast.source = DocumentStructureSource::heuristic;
    ast.citationMentions = citationMentions(lines, roles, assembled.blocks, pageTexts);
    ast.outline = std::move(assembled.outline);
    ast.blocks = std::move(assembled.blocks);
    ast.builtAt = Clock::shared().now();
    return assignBlockIdentities(ast);
}

std::optional<DocumentAST> heuristicStructure(const platform::PDFDocument& document, const std::string& fileId) {
    auto ast = runMainPass(document, fileId);
    if (!ast || ast->blocks.empty()) return std::nullopt;
    return ast;
}

std::optional<DocumentAST> estimate(const platform::PDFDocument& document, const std::string& fileId) {
    auto outline = structureFromOutline(document, fileId);
    auto heuristic = heuristicStructure(document, fileId);
    if (!outline) return heuristic;
    if (!heuristic) return outline;
    outline->source = DocumentStructureSource::mixed;
    outline->blocks = std::move(heuristic->blocks);
    outline->citationMentions = std::move(heuristic->citationMentions);
    return outline;
}

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator

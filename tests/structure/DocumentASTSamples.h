#pragma once
// Small ASTs for the structure tests.
#include <chrono>
#include <limits>

#include "Quillar/structure/model/DocumentAST.h"

#include "Quillar/foundation/text/Unicode.h"

namespace quillar::test {

inline AnnotationPosition region(double minX, double minY, double maxX, double maxY, std::int64_t page) {
    return AnnotationPosition::fromRect(Rect(minX, minY, maxX - minX, maxY - minY), page);
}

// Every record and every optional field, with values that are easy to get wrong: the largest fingerprint, a
// fractional date, negative and fractional coordinates, an empty array beside an absent one.
inline DocumentAST completeSampleAST() {
    DocumentBlock paragraph;
    paragraph.id = "b1:0123456789abcdef";
    paragraph.kind = DocumentBlockKind::paragraph;
    paragraph.text = "Café x² and more";
    paragraph.quads = {region(72.5, 700.25, 540, 712.75, 1), region(-3, 0, 10, 12.125, 1)};
    paragraph.sectionId = "heuristic-b1:0000000000000001#1";
    paragraph.readingOrder = 7;
    DocumentBlockLine line;
    line.pageIndex = 0;
    line.pdfStartIndex = 120;
    line.utf16Length = 16;
    line.blockTextOffset = 0;
    line.fontSize = 9.5;
    line.insertedSpaces = std::vector<std::int64_t>{4};
    line.pdfLength = 15;
    line.legacyTail = "-";
    line.legacyEdits = std::vector<DocumentBlockLegacyEdit>{{2, 1, "fi"}};
    paragraph.lineMap = {line, DocumentBlockLine{0, 140, 3, 17, std::nullopt, std::nullopt, std::nullopt,
                                                 std::nullopt, std::vector<DocumentBlockLegacyEdit>{}}};
    paragraph.sectionPath = {"1 Introduction", "1.1 Scope"};
    paragraph.fingerprint = std::numeric_limits<std::uint64_t>::max();
    paragraph.inlineMath = std::vector<DocumentInlineMathSpan>{
        {6, 2, region(100, 700, 110, 712, 1), 9.5, false, std::vector<double>{100, 104.25}, std::vector{region(99, 699, 111, 713, 1)}},
        {6, 1, region(100, 700, 104, 712, 1), 9.5, true, std::nullopt, std::nullopt}};
    paragraph.lineCrops = std::vector<DocumentLineCrop>{
        {0, 16, region(72, 700, 540, 712, 1), 9.5, 2, 1, 0, true, std::vector<double>{72.0}, std::vector{region(72, 700, 541, 713, 1)}},
        {17, 3, region(72, 690, 100, 699, 1), 9.5, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
    paragraph.scripts = std::vector<DocumentScriptRun>{{6, 1, DocumentScriptRun::Kind::superscript},
                                                       {9, 1, DocumentScriptRun::Kind::subscript}};
    paragraph.droppedGlyphs = 2;
    paragraph.droppedGlyphBoxes = std::vector{region(80, 700, 84, 706, 1)};
    paragraph.textWithoutInsertedSigns = "Café x2 and more";
    paragraph.verbatim = false;
    paragraph.marginNote = true;

    DocumentBlock equation;
    equation.id = "b1:00000000000000ee#1";
    equation.kind = DocumentBlockKind::equation;
    equation.quads = {region(100, 500, 300, 520, 2)};
    equation.readingOrder = 8;
    equation.legacyRegion = region(100, 500, 300, 520, 2);
    equation.cropRegion = region(98.5, 497.25, 301, 523, 2);
    equation.inlineMath = std::vector<DocumentInlineMathSpan>{};

    DocumentBlock figure;
    figure.id = "b1:00000000000000ca#1/figure";
    figure.kind = DocumentBlockKind::figure;
    figure.quads = {region(72, 300, 540, 480, 2)};
    figure.readingOrder = 9;
    figure.captionBlockId = "b1:00000000000000ca#1";

    DocumentOutlineNode child{"outline-2", "1.1 Scope", 1, DocumentDestination{1, Point{72, 640.5}}, {}, {}};
    DocumentOutlineNode root{"outline-1", "1 Introduction", 0, DocumentDestination{1, std::nullopt}, {child},
                             {"b1:0123456789abcdef"}};
    DocumentOutlineNode bare{"heuristic-b1:1", "Appendix", 0, std::nullopt, {}, {}};

    DocumentAST ast;
    ast.fileId = "ABCD1234";
    ast.schemaVersion = 4;
    ast.source = DocumentStructureSource::mixed;
    ast.outline = {root, bare};
    ast.blocks = {paragraph, equation, figure};
    ast.citationMentions = {{region(200, 600, 230, 610, 1), "b1:00000000000000ca#1", "Fig. 3",
                             DocumentCitationMention::Kind::caption},
                            {region(240, 600, 250, 610, 1), "b1:00000000000000ff#1", "[12]",
                             DocumentCitationMention::Kind::reference}};
    ast.builtAt = TimePoint(std::chrono::nanoseconds(1700000000000500000LL));
    ast.overlaidLineDrops = std::vector<DocumentOverlaidLineDrops>{{3, 2, 1}};
    ast.hiddenTextDrops = std::vector<DocumentHiddenTextDrops>{};
    return ast;
}

// A caption block with one line of text per quad, the lines separated by line feeds.
inline DocumentBlock captionBlock(std::string id, const std::vector<std::string>& lines,
                                  const std::vector<AnnotationPosition>& quads) {
    DocumentBlock block;
    block.id = std::move(id);
    block.kind = DocumentBlockKind::caption;
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        DocumentBlockLine line;
        line.blockTextOffset = std::int64_t(utf16(text).size());
        line.utf16Length = std::int64_t(utf16(lines[i]).size());
        block.lineMap.push_back(line);
        text += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    }
    block.text = text;
    block.quads = quads;
    return block;
}

}  // namespace quillar::test

#include "Quillar/structure/estimator/lines/LineAssembly.h"

#include <cmath>

#include "Quillar/structure/estimator/lines/AccentRepairs.h"
#include "Quillar/structure/estimator/lines/GlyphJoinFacts.h"
#include "Quillar/structure/estimator/lines/GluedTextRepair.h"
#include "Quillar/structure/estimator/lines/OverprintRepair.h"
#include "Quillar/structure/estimator/lines/PageRecognition.h"
#include "Quillar/structure/estimator/lines/RuledUnderscores.h"
#include "Quillar/structure/estimator/lines/ScriptRuns.h"
#include "Quillar/structure/estimator/lines/TextLineBuilder.h"

namespace quillar::DocumentStructureEstimator {

namespace {

void repairLine(Line& line) {
    RepairedText accents = composeLineAccents(line.text, line.units);
    if (!hasSameUTF16Units(accents.text, line.text)) {
        line.text = std::move(accents.text);
        line.units = std::move(accents.units);
        widenRunsOverMerges(line, accents.ranges);
    }
    RepairedText overprint = collapseOverprintedGlyphs(line.text, line.units);
    if (!overprint.ranges.empty()) {
        line.text = std::move(overprint.text);
        line.units = std::move(overprint.units);
        widenRunsOverMerges(line, overprint.ranges);
    }
}

}  // namespace

bool hasSameUTF16Units(std::u16string_view a, std::u16string_view b) { return a == b; }

AssembledPage assembleLines(const platform::PDFPage& page, const platform::PDFContentPage* contentPage,
                            std::int64_t pageIndex, PageGlyphScanner* scanner, const PageLineRecognizer& recognize) {
    Rect mediaBox = page.mediaBox();
    platform::PDFPageAttributedText attributed = page.attributedText();
    if (attributed.text.characters.empty() || mediaBox.isNull() || !(mediaBox.height() > 0) ||
        !std::isfinite(mediaBox.height())) {
        return {};
    }
    AssembledPage result;
    if (scanner) result.join = pageGlyphJoin(page, contentPage, attributed.text, *scanner);
    std::vector<FaceClass> faces;
    if (result.join) faces = pageFaceClasses(*result.join);

    TextLineContext context{attributed, pageIndex, mediaBox.height(), mediaBox.minY(),
                            result.join ? &*result.join : nullptr, faces};
    for (const auto& range : attributed.text.lines()) {
        linesForTextLine(context, TextRange{range.location, range.length}, result.lines);
    }

    if (result.join) {
        for (Line& line : result.lines) repairLine(line);
        composeAccentsAcrossLines(result.lines);
        applyGlyphJoin(result.lines, *result.join);
        if (result.join->isReliable) applyRuledUnderscores(result.lines, result.join->inventory.rules);
    }
    result.lines = pruneDetachedFragments(std::move(result.lines));
    if (pageHasGluedText(result.lines)) {
        auto recognised = recognize ? recognize(page) : recognizePageLines(page);
        result.lines = respaceGluedLines(std::move(result.lines), recognised);
    }
    return result;
}

}  // namespace quillar::DocumentStructureEstimator

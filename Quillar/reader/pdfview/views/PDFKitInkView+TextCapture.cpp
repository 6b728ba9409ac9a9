// Highlighting or underlining the selected text: the selection's lines become bands and positions page by page,
// the quote is cleaned of the spaces extraction puts between CJK characters, and a repeat of marks already on the
// passage removes or recolours them instead of stacking a second mark. A pane runs its captures one at a time, from
// reading the selection to the report, so two quick requests never both create the same mark.
#include "Quillar/annotations/HighlightBands.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/records/UUID.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/pdf/CJKText.h"
#include "Quillar/pdf/glyphs/PDFSelectionGlyphBoxes.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/MarkupRepeat.h"
#include "Quillar/reader/pdfview/PDFPaneAnnotationDocument.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reading/behavior/ReadingBehavior.h"
#include "Quillar/telemetry/QuillarMilestones.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

namespace {

constexpr double captureTolerance = 0.01;
constexpr double minimumSide = 0.5;
constexpr double tallestLine = 48;
constexpr double fallbackStrip = 18;

AnnotationPosition storedPosition(const Rect& r, std::size_t page) {
    return AnnotationPosition{{roundedToHundredths(r.minX()), roundedToHundredths(r.maxY())},
                              {roundedToHundredths(r.maxX()), roundedToHundredths(r.minY())},
                              static_cast<std::int64_t>(page) + 1};
}

bool hasUsableSize(const Rect& r) { return !r.isNull() && r.width() > minimumSide && r.height() > minimumSide; }

AnnotationKind markupKind(AnnotationKind kind) {
    return kind == AnnotationKind::underline ? AnnotationKind::underline : AnnotationKind::highlight;
}

}  // namespace

std::optional<Coordinator::SelectionCapture> Coordinator::selectionCapture(const platform::PDFSelection& selection,
                                                                           const PDFPaneItem& view) const {
    if (!view.document()) return std::nullopt;
    const std::size_t pageCount = view.document()->pageCount();
    const auto lines = selection.selectionsByLine();
    const auto glyphs = PDFSelectionGlyphBoxes::make(selection, lines);

    SelectionCapture capture;
    std::vector<std::string> bandTexts;
    std::vector<std::optional<HighlightBands::GlyphBoxes>> bandBoxes;
    bool linesMerged = false, pageFellBack = false;
    for (const std::size_t page : selection.pages()) {
        if (page >= pageCount) continue;
        std::vector<HighlightBands::Piece> pieces;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Rect b = lines[i].bounds(page);
            if (!hasUsableSize(b) || !(b.height() < tallestLine)) continue;
            std::optional<HighlightBands::GlyphBoxes> boxes;
            if (glyphs && i < glyphs->pieceBoxes.size()) boxes = glyphs->pieceBoxes[i];
            pieces.push_back({b, lines[i].utf8String(), std::move(boxes)});
        }
        bool accepted = false;
        for (auto& band : HighlightBands::bands(pieces)) {
            if (!captureRectRoundTrips(static_cast<std::int64_t>(page), band.rect, captureTolerance)) continue;
            capture.positions.push_back(storedPosition(band.rect, page));
            bandTexts.push_back(std::move(band.text));
            bandBoxes.push_back(std::move(band.glyphBoxes));
            if (band.pieceCount > 1) linesMerged = true;
            accepted = true;
        }
        if (accepted) continue;
        // No band on this page: the selection's bounds there, cut to their top strip when taller than a line.
        const Rect bounds = selection.bounds(page);
        pageFellBack = true;
        if (!hasUsableSize(bounds)) continue;
        const Rect r = bounds.height() > tallestLine
                           ? Rect(bounds.minX(), bounds.maxY() - fallbackStrip, bounds.width(), fallbackStrip)
                           : bounds;
        if (captureRectRoundTrips(static_cast<std::int64_t>(page), r, captureTolerance))
            capture.positions.push_back(storedPosition(r, page));
    }
    if (capture.positions.empty()) return std::nullopt;

    std::u16string quote;
    if (linesMerged && !pageFellBack) {
        std::u16string joined;
        CJKText::GlyphRects boxes;
        bool allBoxes = true;
        for (std::size_t i = 0; i < bandTexts.size(); ++i) {
            if (i > 0) {
                joined += u'\n';
                boxes.push_back(std::nullopt);
            }
            joined += utf16(bandTexts[i]);
            if (bandBoxes[i]) boxes.insert(boxes.end(), bandBoxes[i]->begin(), bandBoxes[i]->end());
            else allBoxes = false;
        }
        quote = allBoxes ? CJKText::removingSpacesBetweenCJKAligned(joined, boxes)
                         : CJKText::removingSpacesBetweenCJK(std::u16string_view(joined));
    } else {
        const std::u16string text = selection.string();
        quote = glyphs && glyphs->selectionBoxes
                    ? CJKText::removingSpacesBetweenCJKAligned(text, *glyphs->selectionBoxes)
                    : CJKText::removingSpacesBetweenCJK(std::u16string_view(text));
    }
    capture.quote = utf8(trimmingWhitespaceAndNewlines(std::u16string_view(quote)));
    return capture;
}

void Coordinator::captureSelectionAsAnnotation() {
    if (textCaptureRunning) {
        ++queuedTextCaptures;
        return;
    }
    textCaptureRunning = true;
    const auto report = [weak = weak_from_this()](TextCaptureOutcome outcome) {
        if (const auto c = weak.lock()) c->finishTextCapture(outcome);
    };
    if (!pdfView || !pdfView->currentSelection() || pdfView->currentSelection()->string().empty())
        return report(TextCaptureOutcome::noSelection);
    auto capture = selectionCapture(*pdfView->currentSelection(), *pdfView);
    if (!capture) return report(TextCaptureOutcome::failed);
    applyTextCapture(textCaptureKind, std::move(capture->positions), annotationColor, std::move(capture->quote),
                     report);
}

void Coordinator::finishTextCapture(TextCaptureOutcome outcome) {
    if (onHighlightCaptured) onHighlightCaptured(outcome);
    textCaptureRunning = false;
    if (queuedTextCaptures > 0) {
        --queuedTextCaptures;
        captureSelectionAsAnnotation();
    }
}

void Coordinator::applyTextCapture(AnnotationKind kind, std::vector<AnnotationPosition> positions,
                                   TextAnnotationRGBColor color, std::string quote,
                                   std::function<void(TextCaptureOutcome)> report) {
    const auto live = annotationDocument ? annotationDocument->liveAnnotations() : std::vector<TextAnnotation>{};
    const auto marks = MarkupRepeat::marks(markupKind(kind), live, pendingDeletedAnnotationIDs);
    const auto decision = MarkupRepeat::decide(positions, color, marks);
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    const auto clearAndRender = [weak] {
        const auto c = weak.lock();
        if (!c || !c->pdfView) return;
        c->pdfView->clearSelection();
        c->renderAnnotations(*c->pdfView);
    };
    switch (decision.kind) {
    case MarkupRepeat::Decision::Kind::remove:
        if (pdfView) pdfView->clearSelection();
        deleteAnnotations(decision.ids);
        return report(TextCaptureOutcome::removed);
    case MarkupRepeat::Decision::Kind::recolor: {
        // One colour change after the other, as each is stored.
        auto next = std::make_shared<std::function<void(std::size_t)>>();
        *next = [weak, ids = decision.ids, color, clearAndRender, report, next](std::size_t index) {
            const auto c = weak.lock();
            if (!c) return;
            if (index >= ids.size() || !c->annotationDocument) {
                clearAndRender();
                report(TextCaptureOutcome::recolored);
                *next = nullptr;  // ends the cycle through the shared function
                return;
            }
            c->annotationDocument->setColor(ids[index], color, [next, index] {
                if (*next) (*next)(index + 1);
            });
        };
        (*next)(0);
        return;
    }
    case MarkupRepeat::Decision::Kind::alreadyMarked: return report(TextCaptureOutcome::alreadyMarked);
    case MarkupRepeat::Decision::Kind::newMark:
        createMarkupAnnotation(markupKind(kind), std::move(positions), color, std::move(quote),
                               [clearAndRender, report](bool inserted) {
                                   if (!inserted) return report(TextCaptureOutcome::failed);
                                   clearAndRender();
                                   report(TextCaptureOutcome::created);
                               });
        return;
    }
}

void Coordinator::createMarkupAnnotation(AnnotationKind kind, std::vector<AnnotationPosition> positions,
                                         TextAnnotationRGBColor color, std::string quote,
                                         std::function<void(bool inserted)> done) {
    if (!annotationDocument) return done(false);
    const TimePoint now = Clock::shared().now();
    TextAnnotation annotation;
    annotation.id = lowercased(makeUUIDString());
    annotation.kind = kind == AnnotationKind::underline ? AnnotationKind::underline : AnnotationKind::highlight;
    annotation.positions = std::move(positions);
    annotation.color = color;
    annotation.text = CJKText::removingSpacesBetweenCJK(std::string_view(quote));
    annotation.createdAt = now;
    annotation.lastModified = now;
    annotation.pendingOp = annotationDocument->zozuduItemKey() ? AnnotationPendingOp::create : AnnotationPendingOp::none;
    const std::string fileId = annotationDocument->fileId();
    const AnnotationKind madeKind = annotation.kind;
    const bool accepted = annotationDocument->insertAnnotation(annotation, [fileId, madeKind, done] {
        ReadingBehavior::shared().recordAnnotation(fileId, madeKind);
        QuillarMilestones::shared().record(QuillarMilestones::Step::firstAnnotation);
        done(true);
    });
    if (!accepted) done(false);
}

}  // namespace quillar

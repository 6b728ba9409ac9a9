// The pane's pointer context menu: a secondary click on a text mark opens the mark's edit menu, one on a sticky
// note opens the note, and anywhere else the click gets the menu of the selection under it, of the word under it
// (which it selects), or of the page point, with the entries the click's facts allow. With the ink tool armed a
// click on handwriting opens the ink stroke menu instead.
#include <QClipboard>
#include <QGuiApplication>

#include "Quillar/citations/CitationCopier.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/ReaderPaneTranslationHooks.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "Quillar/reading/ContainsNonWhitespace.h"
#include "Quillar/settings/models/KeyCommandCenter.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

namespace {

// The word under a secondary click becomes the selection, when the click lies on it (within 2 points) and it is
// not blank; whether it did.
bool selectWordForMenu(PDFPaneItem& view, int pageIndex, Point pagePoint) {
    if (!view.document()) return false;
    try {
        std::optional<platform::PDFSelection> word = view.document()->page(std::size_t(pageIndex)).wordSelection(pagePoint);
        if (!word || !containsNonWhitespace(word->string())) return false;
        if (!word->bounds(std::size_t(pageIndex)).insetBy(-2, -2).contains(pagePoint)) return false;
        view.setCurrentSelection(std::move(word));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// No system dictionary is reachable from here, so the look-up entry is never offered.
constexpr bool lookUpAvailable = false;

}  // namespace

bool Coordinator::selectionLineContainsPoint(const PDFPaneItem& view, QPointF viewPoint) const {
    const auto& selection = view.currentSelection();
    if (!selection || selection->string().empty()) return false;
    for (const platform::PDFSelection& line : selection->selectionsByLine()) {
        for (const std::size_t page : line.pages()) {
            const Rect bounds = line.bounds(page);
            if (bounds.isNull()) continue;
            const std::optional<QRectF> inView = view.convertFromPage(bounds, int(page));
            if (inView && inView->adjusted(-2, -2, 2, 2).contains(viewPoint)) return true;
        }
    }
    return false;
}

std::optional<ParagraphBlockHit> Coordinator::paragraphBlockAt(int pageIndex, Point pagePoint) const {
    if (!citationAST) return std::nullopt;
    return quillar::paragraphBlockAt(*citationAST, pageIndex, pagePoint);
}

std::optional<PDFPaneMenu> Coordinator::pointerContextMenu(QPointF viewPoint) {
    auto* view = qobject_cast<SoftDarkAwarePDFView*>(pdfView.data());
    // With the ink tool armed a click on handwriting opens the ink stroke menu (as a long press does on touch).
    if (view && inkEnabled && view->document()) openInkStrokeMenuAt(viewPoint);
    if (!view || inkEnabled || stickyPlacementEnabled || rectHighlightEnabled || !view->document())
        return std::nullopt;
    const std::optional<int> nearest = view->pageIndex(viewPoint, true);
    if (!nearest) return std::nullopt;
    keyCommandCenter().sendPointerRequest({ReaderPointerRequest::Activate{static_cast<const void*>(view)}});

    // A text mark (not an area highlight) opens its edit menu; a sticky note opens itself.
    if (const std::optional<std::string> id = annotationHit(viewPoint); id && !rectHighlightAnnotation(*id)) {
        clearRectHighlightSelection();
        showAnnotationMenu(*id, viewPoint);
        return std::nullopt;
    }
    if (const std::optional<StickyHit> sticky = stickyHit(viewPoint)) {
        if (onStickyTap) onStickyTap(sticky->id);
        return std::nullopt;
    }

    const int pageIndex = *nearest;
    const bool knownPage = pageIndex >= 0 && pageIndex < view->pageCount();
    const Point pagePoint = view->convertToPage(viewPoint, pageIndex).value_or(Point{});
    const bool forSelection =
        selectionLineContainsPoint(*view, viewPoint) || (knownPage && selectWordForMenu(*view, pageIndex, pagePoint));

    ContextMenuContext context;
    context.view = view;
    context.coordinator = weak_from_this();
    context.viewPoint = viewPoint;
    context.pagePoint = pagePoint;
    if (knownPage) context.pageIndex = pageIndex;
    if (forSelection) {
        context.selectedText = view->currentSelection() ? view->currentSelection()->utf8String() : std::string();
        if (knownPage) context.paragraph = paragraphBlockAt(pageIndex, pagePoint);
        context.dictionaryTerm = selectionDictionaryTerm();
    }
    if (const auto hit = tappedCitationMention(viewPoint);
        hit && hit->mention.kind == DocumentCitationMention::Kind::caption && onPinFigure)
        context.figureCaptionBlockID = hit->mention.targetBlockId;
    if (knownPage) {
        context.fromHereUnit = translateFromHereUnit(pageIndex, pagePoint);
        context.retranslateUnit = retranslatableUnit(pageIndex, pagePoint);
    }

    const std::string selected = context.selectedText.value_or(std::string());
    ReaderContextMenuFacts facts;
    facts.figure = context.figureCaptionBlockID.has_value();
    facts.page = context.pageIndex.has_value();
    facts.theme = view->canSendSelectionToTheme && view->canSendSelectionToTheme();
    facts.paragraph = context.paragraph.has_value();
    facts.lookUp = lookUpAvailable && isShortLookupTerm(selected);
    facts.translateFromHere = context.fromHereUnit.has_value();
    facts.retranslate = context.retranslateUnit.has_value();
    facts.selectionTranslation = forSelection && canTranslateSelection() && containsNonWhitespace(selected);
    facts.dictionaryTerm = context.dictionaryTerm.has_value();
    facts.translate = static_cast<bool>(onTranslateText) && containsNonWhitespace(selected);

    const auto items = readerContextMenuItems(
        forSelection ? ReaderContextMenuKind::selection : ReaderContextMenuKind::page, facts);
    if (!items) return std::nullopt;
    return makeReaderContextMenu(*items, [context](ReaderContextMenuItem item) {
        performContextMenuItem(item, context);
    });
}

void Coordinator::performContextMenuItem(ReaderContextMenuItem item, const ContextMenuContext& context) {
    PDFPaneItem* view = context.view.data();
    if (!view) return;
    const std::shared_ptr<Coordinator> c = context.coordinator.lock();
    auto* softDark = qobject_cast<SoftDarkAwarePDFView*>(view);
    KeyCommandCenter& keys = c ? c->keyCommandCenter() : KeyCommandCenter::shared();
    const std::string selected = context.selectedText.value_or(std::string());
    using I = ReaderContextMenuItem;
    switch (item) {
    case I::showFigureBeside:
        if (c && c->onPinFigure && context.figureCaptionBlockID) c->onPinFigure(*context.figureCaptionBlockID);
        return;
    case I::copy:
        if (view->currentSelection() && QGuiApplication::clipboard())
            QGuiApplication::clipboard()->setText(QString::fromStdU16String(view->currentSelection()->string()));
        return;
    case I::copyWithPage:
        if (softDark) SoftDarkAwarePDFView::copyTextWithPage(*softDark, "context_menu");
        return;
    case I::copyWithCitation:
        if (softDark && softDark->quotedPassageForSelection) {
            if (const auto passage = softDark->quotedPassageForSelection())
                CitationCopier::shared()->copyWithCitation(*passage, "context_menu", "pdf");
        }
        return;
    case I::highlight: keys.dispatch(KeyAction::highlight); return;
    case I::underline: keys.dispatch(KeyAction::underline); return;
    case I::addNote:
        if (context.pageIndex)
            keys.sendPointerRequest(
                {ReaderPointerRequest::AddNote{*context.pageIndex + 1, context.pagePoint.x, context.pagePoint.y}});
        return;
    case I::sendToTheme:
        if (softDark && softDark->onSendSelectionToTheme) softDark->onSendSelectionToTheme();
        return;
    case I::similarPassages:
        if (context.paragraph)
            keys.sendPointerRequest(
                {ReaderPointerRequest::SimilarPassages{context.paragraph->text, context.paragraph->id}});
        return;
    case I::translateFromHere:
        if (c && context.fromHereUnit) c->translateFromHere(*context.fromHereUnit);
        return;
    case I::retranslateParagraph:
        if (c && context.retranslateUnit) c->retranslate(*context.retranslateUnit);
        return;
    case I::translateSelection:
        if (c) {
            if (auto source = c->selectionTranslationSource())
                keys.sendPointerRequest({ReaderPointerRequest::TranslateSelection{std::move(*source)}});
        }
        return;
    case I::lookUp: return;  // never offered: no dictionary to present
    case I::addToTranslationDictionary:
        if (context.dictionaryTerm)
            keys.sendPointerRequest({ReaderPointerRequest::RegisterTranslationTerm{*context.dictionaryTerm}});
        return;
    case I::translate:
        if (c && c->onTranslateText) c->onTranslateText(selected);
        return;
    case I::find: keys.sendPointerRequest({ReaderPointerRequest::Find{findQueryFromSelection(selected)}}); return;
    }
}

}  // namespace quillar

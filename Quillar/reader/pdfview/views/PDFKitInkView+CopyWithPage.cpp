// Copying a passage with its page reference or its citation: of an annotation (from its edit menu) and of the view's
// selection (the view's copy-with hooks and the two entries of its selection menu).
#include <QClipboard>
#include <QGuiApplication>

#include "Quillar/citations/CitationCopier.h"
#include "Quillar/foundation/interface/models/QuillarText.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/pdf/CJKText.h"
#include "Quillar/pdf/glyphs/PDFSelectionGlyphBoxes.h"
#include "Quillar/pdf/PageLabels.h"
#include "Quillar/reader/models/ReaderStatusRelay.h"
#include "Quillar/reader/pdfview/menus/AnnotationMenuComposition.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "Quillar/reading/ContainsNonWhitespace.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

namespace {

constexpr const char* copyWithIdentifier = "com.quillar.zozudu.copy_with";

struct AnnotationCopy {
    std::string text;
    std::vector<int> pages;
    PageLabels labels;
};

// The annotation's copy text (not trimmed), its page indexes and the labels of the view's document; none without a
// live annotation of the id or with a blank text.
std::optional<AnnotationCopy> annotationCopy(const Coordinator& c, const std::string& id) {
    if (!c.annotationDocument) return std::nullopt;
    for (const TextAnnotation& annotation : c.annotationDocument->liveAnnotations()) {
        if (annotation.id != id) continue;
        if (!annotation.text) return std::nullopt;
        std::string text = *annotation.text;
        if (annotation.kind == AnnotationKind::highlight || annotation.kind == AnnotationKind::underline)
            text = CJKText::removingSpacesBetweenCJK(text);
        if (!containsNonWhitespace(std::string_view(text))) return std::nullopt;
        AnnotationCopy copy{std::move(text), PageLabels::pageIndexes(annotation.positions), {}};
        if (c.pdfView && c.pdfView->document()) copy.labels = PageLabels::read(*c.pdfView->document());
        return copy;
    }
    return std::nullopt;
}

struct SelectionCopy {
    std::string text;
    std::vector<int> pages;
    PageLabels labels;
};

std::optional<SelectionCopy> selectionCopy(const PDFPaneItem& view) {
    const auto& selection = view.currentSelection();
    if (!selection || !view.document()) return std::nullopt;
    const std::optional<std::u16string> text = textWithoutCJKSpaces(*selection);
    if (!text || !containsNonWhitespace(std::u16string_view(*text))) return std::nullopt;
    SelectionCopy copy{utf8(*text), {}, PageLabels::read(*view.document())};
    for (std::size_t page : selection->pages()) copy.pages.push_back(static_cast<int>(page));
    return copy;
}

std::vector<std::string> labelsOf(const std::vector<int>& pages, const PageLabels& labels) {
    std::vector<std::string> out;
    for (int page : pages) out.push_back(labels.label(page));
    return out;
}

}  // namespace

void Coordinator::copyAnnotationWithPage(const std::string& id) {
    const std::optional<AnnotationCopy> copy = annotationCopy(*this, id);
    if (!copy) return;
    const std::string text = quotedTextWithPages(copy->text, copy->pages, copy->labels);
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    ReaderStatusRelay::shared().post(QuillarText::localized(QStringLiteral("reader.status.copied_with_page")));
    QuillarAnalytics::trackFeatureUsed("copy_with_page", std::string("menu"), std::string("pdf"));
}

void Coordinator::copyAnnotationWithCitation(const std::string& id) {
    const std::optional<AnnotationCopy> copy = annotationCopy(*this, id);
    if (!copy) return;
    QuotedPassage passage;
    passage.text = copy->text;
    passage.pages = copy->pages;
    passage.labels = labelsOf(copy->pages, copy->labels);
    passage.fileId = annotationDocument->fileId();
    passage.documentId = annotationDocument->zozuduItemKey();
    CitationCopier::shared()->copyWithCitation(passage, "menu", "pdf");
}

std::optional<std::string> Coordinator::selectionTextWithPage(const PDFPaneItem& view) const {
    const std::optional<SelectionCopy> copy = selectionCopy(view);
    if (!copy) return std::nullopt;
    return quotedTextWithPages(copy->text, copy->pages, copy->labels);
}

std::optional<QuotedPassage> Coordinator::quotedPassageForSelection(const SoftDarkAwarePDFView& view) const {
    const std::optional<SelectionCopy> copy = selectionCopy(view);
    if (!copy) return std::nullopt;
    QuotedPassage passage;
    passage.text = copy->text;
    passage.pages = copy->pages;
    passage.labels = labelsOf(copy->pages, copy->labels);
    if (view.citedPaperIdentity) {
        if (const auto identity = view.citedPaperIdentity()) {
            passage.fileId = identity->fileId;
            passage.documentId = identity->documentId;
        }
    }
    return passage;
}

void Coordinator::installCopyHooks(SoftDarkAwarePDFView& view) {
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    const QPointer<SoftDarkAwarePDFView> guarded(&view);
    view.selectionTextWithPage = [weak, guarded]() -> std::optional<std::string> {
        const auto c = weak.lock();
        if (!c || !guarded) return std::nullopt;
        return c->selectionTextWithPage(*guarded);
    };
    view.quotedPassageForSelection = [weak, guarded]() -> std::optional<QuotedPassage> {
        const auto c = weak.lock();
        if (!c || !guarded) return std::nullopt;
        return c->quotedPassageForSelection(*guarded);
    };
    view.insertCopyWithMenu = [guarded](PDFPaneMenu& builder, bool beforeStandardEdit) {
        // Every menu of the view is a context menu (the menu bar's Edit menu never gets these entries).
        if (!guarded || !guarded->hasNonBlankSelection()) return;
        auto withPage = PDFPaneMenuEntry::command("annotation.menu.copy_with_page", "doc.on.doc", [guarded] {
            if (guarded) guarded->perform(SoftDarkAwarePDFView::Action::copyWithPage, true);
        });
        withPage.enabled = guarded->canPerformAction(SoftDarkAwarePDFView::Action::copyWithPage);
        auto withCitation = PDFPaneMenuEntry::command("annotation.menu.copy_with_citation", "quote.opening", [guarded] {
            if (guarded) guarded->perform(SoftDarkAwarePDFView::Action::copyWithCitation, true);
        });
        withCitation.enabled = guarded->canPerformAction(SoftDarkAwarePDFView::Action::copyWithCitation);
        auto group = PDFPaneMenuEntry::inlineMenu(copyWithIdentifier, {std::move(withPage), std::move(withCitation)});
        if (beforeStandardEdit) builder.insertSiblingBefore(PDFPaneMenu::standardEditIdentifier, std::move(group));
        else builder.insertSiblingAfter(PDFPaneMenu::standardEditIdentifier, std::move(group));
    };
}

}  // namespace quillar

// The copy actions: plain copy with its hint, copy with page and copy with citation.
#include <QClipboard>
#include <QGuiApplication>

#include "Quillar/citations/CitationCopier.h"
#include "Quillar/foundation/interface/models/QuillarText.h"
#include "Quillar/help/models/HintCenter.h"
#include "Quillar/reader/models/ReaderStatusRelay.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "Quillar/reading/ContainsNonWhitespace.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

namespace {

// An action the menu sends comes with a sender; one from code or the pointer's own menu does not.
std::string inputRoute(bool withSender) { return withSender ? "menu" : "context_menu"; }

}  // namespace

void SoftDarkAwarePDFView::copy() {
    PDFPaneItem::copy();
    if (currentSelection() && containsNonWhitespace(std::u16string_view(currentSelection()->string())))
        HintCenter::shared().scheduleHint(copyWithPageHint, std::chrono::seconds(1));
}

void SoftDarkAwarePDFView::copyWithPage(bool withSender) { copyTextWithPage(*this, inputRoute(withSender)); }

void SoftDarkAwarePDFView::copyTextWithPage(SoftDarkAwarePDFView& view, const std::string& via) {
    if (!view.selectionTextWithPage) return;
    const std::optional<std::string> text = view.selectionTextWithPage();
    // An empty text would only wipe what the clipboard holds.
    if (!text || text->empty()) return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(*text));
    ReaderStatusRelay::shared().post(QuillarText::localized(QStringLiteral("reader.status.copied_with_page")));
    HintCenter::shared().noteHintUsed(copyWithPageHint);
    QuillarAnalytics::trackFeatureUsed("copy_with_page", via, std::string("pdf"));
}

void SoftDarkAwarePDFView::copyWithCitation(bool withSender) {
    if (!quotedPassageForSelection) return;
    const std::optional<QuotedPassage> passage = quotedPassageForSelection();
    if (!passage) return;
    CitationCopier::shared()->copyWithCitation(*passage, inputRoute(withSender), "pdf");
}

}  // namespace quillar

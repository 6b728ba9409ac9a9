// The card of a clicked reference marker: 320 × 260 over the pane, its items loaded through the pane's resolver,
// with the paper opened from the library (the card stays until the open is done) or the library searched (the card
// closes first). Only the newest card is tracked.
#include <QQuickItem>
#include <QVariantList>
#include <QVariantMap>

#include "Quillar/citations/ReferenceCitationPresentation.h"
#include "Quillar/help/models/HintCenter.h"
#include "Quillar/reader/overlays/views/PanePopoverActions.h"
#include "Quillar/reader/pdfview/PDFPaneLibraryOpener.h"
#include "Quillar/reader/pdfview/PDFPaneReferenceResolver.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

namespace {

QVariantList itemRows(const ReferenceCitationPresentation* presentation) {
    QVariantList rows;
    if (!presentation) return rows;
    for (const auto& item : presentation->items)
        rows.append(QVariantMap{{QStringLiteral("title"), QString::fromStdString(item.title)},
                                {QStringLiteral("detail"), QString::fromStdString(item.detail)},
                                {QStringLiteral("documentID"), QString::fromStdString(item.documentID.value_or(""))}});
    return rows;
}

}  // namespace

void Coordinator::presentReferenceCitationPreview(const DocumentCitationMention& mention, const Rect& viewRect) {
    if (!resolveReferenceCitation) return;
    HintCenter::shared().noteHintUsed("citations");
    QuillarAnalytics::trackFeatureUsed("citation_card", std::nullopt, std::string("pdf"));

    const std::weak_ptr<Coordinator> weak = weak_from_this();
    auto* actions = new PanePopoverActions();
    if (const std::shared_ptr<PDFPaneLibraryOpener> opener = onOpenLibraryDocument)
        actions->onOpen = [weak, opener](const QString& documentID) {
            opener->openLibraryDocument(documentID.toStdString(), [weak] {
                if (const auto c = weak.lock()) c->dismissCitationPreview();
            });
        };
    if (const std::function<void(const std::string&)> search = onSearchLibrary)
        actions->onSearch = [weak, search](const QString& query) {
            if (const auto c = weak.lock()) c->dismissCitationPreview();
            search(query.toStdString());
        };
    QQuickItem* card = presentPanePopover(
        QStringLiteral("qrc:/Quillar/Reader/ReferenceCitationPreview.qml"),
        {{QStringLiteral("label"), QString::fromStdString(mention.label)},
         {QStringLiteral("actions"), QVariant::fromValue(static_cast<QObject*>(actions))}},
        viewRect, referencePreviewWidth, referencePreviewHeight);
    if (!card) {
        delete actions;
        return;
    }
    actions->setParent(card);
    const QPointer<QQuickItem> shown = card;
    resolveReferenceCitation->resolveReferenceCitation(
        mention.label, [shown](std::shared_ptr<const ReferenceCitationPresentation> presentation) {
            if (!shown) return;
            shown->setProperty("items", itemRows(presentation.get()));
            shown->setProperty("loaded", true);
        });
}

void Coordinator::dismissCitationPreview() {
    QQuickItem* content = citationPreview.data();
    citationPreview.clear();
    if (!content) return;
    // The content lives in its popover, which goes with it.
    QObject* popover = content->parent();
    if (popover && popover->metaObject()->indexOfMethod("close()") >= 0) {
        QMetaObject::invokeMethod(popover, "close");
        popover->deleteLater();
    } else {
        content->deleteLater();
    }
}

}  // namespace quillar

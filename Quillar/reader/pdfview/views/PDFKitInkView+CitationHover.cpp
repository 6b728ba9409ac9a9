// Citation hover cards over the pane: the pane's hover events go to the reader's hover model, which asks here for
// the reference mention under the pointer and whether a card may show now; its card floats over the pane.
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

#include "Quillar/citations/models/CitationHoverModel.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/PDFPaneCitationHover.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

namespace {

constexpr const char* cardName = "citationHoverCard";

// The model's card in the pane's floating layer, made once per model (none without a QML engine for the pane).
void placeHoverCard(PDFPaneItem& view, CitationHoverModel* model) {
    QQuickItem* layer = view.floatingLayer() ? view.floatingLayer() : &view;
    QQuickItem* card = layer->findChild<QQuickItem*>(cardName, Qt::FindDirectChildrenOnly);
    if (card && card->property("model").value<QObject*>() == model) return;
    if (card) {
        card->setParentItem(nullptr);
        card->deleteLater();
    }
    if (!model) return;
    QQmlEngine* engine = nullptr;
    for (QQuickItem* at = &view; at && !engine; at = at->parentItem()) engine = qmlEngine(at);
    if (!engine) return;
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Quillar/Citations/CitationHoverCard.qml")));
    QObject* made = component.createWithInitialProperties(
        {{QStringLiteral("model"), QVariant::fromValue(static_cast<QObject*>(model))}},
        qmlContext(&view) ? qmlContext(&view) : engine->rootContext());
    auto* item = qobject_cast<QQuickItem*>(made);
    if (!item) {
        delete made;
        return;
    }
    item->setParent(layer);
    item->setParentItem(layer);
}

}  // namespace

void Coordinator::attachCitationHover(const std::shared_ptr<PDFPaneCitationHover>& hover) {
    if (!pdfView) return;
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    placeHoverCard(*pdfView, hover ? hover->hoverModel() : nullptr);
    CitationHoverModel::attach(
        hover ? hover->hoverModel() : nullptr, *pdfView,
        {[weak](QPointF point) -> std::optional<CitationHoverTarget> {
             const auto c = weak.lock();
             return c ? c->citationMentionHit(point) : std::nullopt;
         },
         [weak] {
             const auto c = weak.lock();
             return c && c->allowsCitationHover();
         }});
}

std::optional<CitationHoverTarget> Coordinator::citationMentionHit(QPointF viewPoint) const {
    PDFPaneItem* view = pdfView.data();
    if (!view || !view->document() || !citationAST || citationAST->citationMentions.empty()) return std::nullopt;
    const std::optional<int> page = view->pageIndex(viewPoint, false);
    if (!page || *page < 0 || *page >= view->pageCount()) return std::nullopt;
    const auto& mentions = citationAST->citationMentions;

    // The overlay's placements once made for this structure, else the structure itself.
    std::vector<std::pair<int, Rect>> candidates;
    if (citationPlacementsFileId && citationASTFileId && *citationPlacementsFileId == *citationASTFileId) {
        if (const auto found = citationPlacementsByPage.find(*page); found != citationPlacementsByPage.end())
            candidates = found->second;
    } else {
        for (std::size_t i = 0; i < mentions.size(); ++i)
            if (pageIndexOfPosition(mentions[i].quad) == *page)
                candidates.emplace_back(int(i), mentions[i].quad.rect().standardized());
    }
    std::optional<std::pair<int, QRectF>> best;
    double bestArea = 0;
    for (const auto& [index, rect] : candidates) {
        if (index < 0 || index >= int(mentions.size())) continue;
        if (mentions[std::size_t(index)].kind != DocumentCitationMention::Kind::reference) continue;
        const std::optional<QRectF> inView = view->convertFromPage(rect, *page);
        if (!inView || !inView->adjusted(-2, -2, 2, 2).contains(viewPoint)) continue;
        const double area = inView->width() > 0 && inView->height() > 0 ? inView->width() * inView->height() : 0;
        if (!best || area < bestArea) {
            best = std::make_pair(index, *inView);
            bestArea = area;
        }
    }
    if (!best) return std::nullopt;
    const QRectF& anchor = best->second;
    return CitationHoverTarget{CitationHoverTarget::makeKey(installedIdentity, *page, best->first),
                               mentions[std::size_t(best->first)].label,
                               Rect(anchor.x(), anchor.y(), anchor.width(), anchor.height())};
}

bool Coordinator::allowsCitationHover() const {
    if (inkEnabled && acceptsInkInput) return false;
    if (stickyPlacementEnabled || rectHighlightEnabled || highlightPenArmed || selectedRectHighlightID) return false;
    if (citationPreview) return false;
    return !(pdfView && pdfView->currentSelection());
}

}  // namespace quillar

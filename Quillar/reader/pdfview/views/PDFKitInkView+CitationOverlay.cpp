// Citation mentions on the pages: the paper's structure (from the cache, or loaded once off the main thread), a
// thin underline under each mention on the visible pages, and a tap on one: a caption mention opens a popover with
// its caption, a pin and a jump; a reference mention opens the reference card.
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <cmath>

#include "Quillar/reader/overlays/views/CitationUnderlineView.h"
#include "Quillar/reader/overlays/views/PanePopoverActions.h"
#include "Quillar/reader/pdfpane/gestures/PDFTapRecognizer.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/pdfview/views/PDFViewBackgroundWork.h"
#include "Quillar/structure/store/DocumentASTCache.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

namespace {

bool isDrawable(const QRectF& r, double least) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height()) &&
           r.width() > least && r.height() > least;
}

SerialQueue& citationStructureQueue() {
    static SerialQueue queue("quillar.citation-structure");
    return queue;
}

void removeItem(QQuickItem* item) {
    if (!item) return;
    item->setParentItem(nullptr);
    item->deleteLater();
}

}  // namespace

void finishPDFViewBackgroundWork() {
    citationStructureQueue().sync([] {});
    Coordinator::embeddedMarksQueue().sync([] {});
}

// ---- the structure

std::optional<DocumentAST> Coordinator::cachedCitationStructure(const std::string& fileId) const {
    return DocumentASTCache::shared().cachedAST(fileId);
}

void Coordinator::ensureCitationStructure() {
    if (citationASTFileId == installedIdentity) return;
    if (installedIdentity.empty()) return;
    if (auto cached = cachedCitationStructure(installedIdentity)) {
        citationAST = std::make_shared<const DocumentAST>(std::move(*cached));
        citationASTFileId = installedIdentity;
        citationPlacementsFileId.reset();
        return;
    }
    if (isBuildingCitationAST) return;
    isBuildingCitationAST = true;
    startCitationStructureLoad();
}

void Coordinator::startCitationStructureLoad() {
    loadCitationStructure(documentData, installedIdentity, weak_from_this());
}

void Coordinator::loadCitationStructure(QByteArray data, std::string fileId, std::weak_ptr<Coordinator> coordinator) {
    citationStructureQueue().async([data = std::move(data), fileId = std::move(fileId), coordinator] {
        std::optional<DocumentAST> ast;
        try {
            DocumentASTCache& cache = DocumentASTCache::shared();
            auto start = cache.startBuild(data.toStdString(), fileId, DocumentASTCache::BuildTrigger::open);
            using Kind = DocumentASTCache::BuildStart::Kind;
            if (start.kind == Kind::cached) {
                ast = std::move(start.ast);
            } else {
                ast = start.task.valid() ? start.task.get() : std::nullopt;
                if (start.kind == Kind::started) cache.store(ast, fileId);
            }
        } catch (const std::exception&) {
            ast.reset();  // the cache has logged it; the paper simply gets no underlines
        }
        MainQueue::shared().post([coordinator, fileId, ast = std::move(ast)]() mutable {
            if (const auto c = coordinator.lock()) c->applyCitationStructure(std::move(ast), fileId);
        });
    });
}

void Coordinator::applyCitationStructure(std::optional<DocumentAST> ast, const std::string& fileId) {
    isBuildingCitationAST = false;
    // A structure for a paper no longer installed is dropped.
    if (installedIdentity != fileId) return;
    citationAST = ast ? std::make_shared<const DocumentAST>(std::move(*ast)) : nullptr;
    citationASTFileId = fileId;
    citationPlacementsFileId.reset();
    if (pdfView) refreshCitationOverlay();
}

void Coordinator::dropCitationStructure(const std::string& identity) {
    if (citationASTFileId && *citationASTFileId == identity) return;
    citationAST.reset();
    citationASTFileId.reset();
    citationPlacementsByPage.clear();
    citationPlacementsFileId.reset();
    removeCitationOverlays();
}

// ---- underlines

void Coordinator::removeCitationOverlays() {
    for (const auto& [index, view] : citationOverlayByIndex) removeItem(view.data());
    citationOverlayByIndex.clear();
}

void Coordinator::refreshCitationOverlay() {
    layoutOCRSearchHitViews();
    ensureCitationStructure();
    PDFPaneItem* view = pdfView.data();
    if (!view || !view->document() || !citationAST || citationAST->citationMentions.empty()) {
        removeCitationOverlays();
        return;
    }
    const auto& mentions = citationAST->citationMentions;
    for (auto it = citationOverlayByIndex.begin(); it != citationOverlayByIndex.end();) {
        if (it->first >= int(mentions.size())) {
            removeItem(it->second.data());
            it = citationOverlayByIndex.erase(it);
        } else {
            ++it;
        }
    }
    if (citationPlacementsFileId != citationASTFileId) {
        std::map<int, std::vector<std::pair<int, Rect>>> placements;
        for (std::size_t i = 0; i < mentions.size(); ++i)
            placements[pageIndexOfPosition(mentions[i].quad)].emplace_back(int(i), mentions[i].quad.rect().standardized());
        citationPlacementsByPage = std::move(placements);
        citationPlacementsFileId = citationASTFileId;
    }
    QQuickItem* layer = view->floatingLayer() ? view->floatingLayer() : view;
    std::set<int> placed;
    for (const int page : view->visiblePages()) {
        if (page < 0 || page >= view->pageCount()) continue;
        const auto entries = citationPlacementsByPage.find(page);
        if (entries == citationPlacementsByPage.end()) continue;
        for (const auto& [index, rect] : entries->second) {
            const std::optional<QRectF> inView = view->convertFromPage(rect, page);
            if (!inView || !isDrawable(*inView, 0.5)) continue;
            QPointer<CitationUnderlineView>& underline = citationOverlayByIndex[index];
            if (!underline) {
                underline = new CitationUnderlineView(layer);
                underline->setParent(layer);
            } else if (underline->parentItem() != layer) {
                underline->setParentItem(layer);
            }
            const QPointF origin = layer == view ? inView->topLeft() : layer->mapFromItem(view, inView->topLeft());
            underline->setPosition(origin);
            underline->setSize(inView->size());
            underline->setVisible(true);
            placed.insert(index);
        }
    }
    for (const auto& [index, underline] : citationOverlayByIndex)
        if (underline && !placed.count(index)) underline->setVisible(false);
}

// ---- taps

void Coordinator::installCitationMentionTap() {
    if (!pdfView || citationMentionTap) return;
    PDFTapRecognizer& tap = pdfView->gestureArena().add<PDFTapRecognizer>();
    tap.setName("coordinator.citationMentionTap");
    tap.setDelegate(&gestureDelegate());
    tap.setCancelsTouchesInView(true);
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    tap.onStateChange([weak, delegate = sharedGestureDelegate()](PDFGestureRecognizer& r) {
        if (const auto c = weak.lock()) c->handleCitationMentionTap(r);
    });
    if (annotationMenuTap) tap.requireToFail(*annotationMenuTap);
    citationMentionTap = &tap;
}

void Coordinator::handleCitationMentionTap(PDFGestureRecognizer& r) {
    if (r.state() != GestureState::ended || !pdfView) return;
    if (const auto hit = tappedCitationMention(QPointF(r.location().x, r.location().y)))
        presentCitationPreview(hit->mention, hit->viewRect);
}

std::optional<Coordinator::CitationMentionViewHit> Coordinator::tappedCitationMention(QPointF viewPoint) const {
    PDFPaneItem* view = pdfView.data();
    if (!view || !view->document() || !citationAST) return std::nullopt;
    const std::optional<int> page = view->pageIndex(viewPoint, true);
    if (!page || *page < 0 || *page >= view->pageCount()) return std::nullopt;
    std::vector<Rect> rects;
    std::vector<int> indices;
    const auto& mentions = citationAST->citationMentions;
    for (std::size_t i = 0; i < mentions.size(); ++i) {
        if (pageIndexOfPosition(mentions[i].quad) != *page) continue;
        const auto inView = view->convertFromPage(mentions[i].quad.rect().standardized(), *page);
        if (!inView) continue;
        rects.emplace_back(inView->x(), inView->y(), inView->width(), inView->height());
        indices.push_back(int(i));
    }
    const auto hit = CitationMentionHit::find(rects, {viewPoint.x(), viewPoint.y()});
    if (!hit) return std::nullopt;
    return CitationMentionViewHit{mentions[std::size_t(indices[*hit])], indices[*hit], rects[*hit]};
}

bool Coordinator::citationMentionAt(QPointF viewPoint) const { return tappedCitationMention(viewPoint).has_value(); }

// ---- the caption popover

QQuickItem* Coordinator::presentPanePopover(const QString& contentURL, const QVariantMap& contentProperties,
                                            const Rect& viewRect, double width, double height) {
    PDFPaneItem* view = pdfView.data();
    if (!view) return nullptr;
    QQmlEngine* engine = nullptr;
    for (QQuickItem* at = view; at && !engine; at = at->parentItem()) engine = qmlEngine(at);
    if (!engine) return nullptr;  // no window to present in
    QQmlContext* context = qmlContext(view) ? qmlContext(view) : engine->rootContext();
    QQuickItem* layer = view->floatingLayer() ? view->floatingLayer() : view;

    QQmlComponent contentComponent(engine, QUrl(contentURL));
    QObject* content = contentComponent.createWithInitialProperties(contentProperties, context);
    auto* contentItem = qobject_cast<QQuickItem*>(content);
    if (!contentItem) {
        delete content;
        return nullptr;
    }
    // A caption's popover takes the content's own height within its limits; the card has a fixed size.
    if (height <= 0) {
        contentItem->setWidth(width);
        contentItem->setHeight(captionPreviewMaxHeight);
        height = std::clamp(contentItem->property("fittingHeight").toDouble(), captionPreviewMinHeight,
                            captionPreviewMaxHeight);
    }
    const QPointF origin = layer == view ? QPointF(viewRect.minX(), viewRect.minY())
                                         : layer->mapFromItem(view, QPointF(viewRect.minX(), viewRect.minY()));
    QQmlComponent popoverComponent(engine, QUrl(QStringLiteral("qrc:/Quillar/Reader/PDFPanePopover.qml")));
    QObject* popover = popoverComponent.createWithInitialProperties(
        {{QStringLiteral("parent"), QVariant::fromValue(layer)},
         {QStringLiteral("anchorRect"), QRectF(origin, QSizeF(viewRect.width(), viewRect.height()))},
         {QStringLiteral("contentWidthHint"), width},
         {QStringLiteral("contentHeightHint"), height}},
        context);
    if (!popover) {
        delete content;
        return nullptr;
    }
    popover->setParent(layer);
    content->setParent(popover);
    popover->setProperty("contentItem", QVariant::fromValue(contentItem));
    QObject::connect(popover, SIGNAL(closed()), popover, SLOT(deleteLater()));
    dismissCitationPreview();
    citationPreview = contentItem;
    QMetaObject::invokeMethod(popover, "open");
    return contentItem;
}

void Coordinator::presentCitationPreview(const DocumentCitationMention& mention, const Rect& viewRect) {
    if (mention.kind == DocumentCitationMention::Kind::reference) {
        presentReferenceCitationPreview(mention, viewRect);
        return;
    }
    if (!citationAST) return;
    const DocumentBlock* block = nullptr;
    for (const DocumentBlock& candidate : citationAST->blocks)
        if (candidate.id == mention.targetBlockId) {
            block = &candidate;
            break;
        }
    if (!block) return;
    std::optional<std::pair<int, Rect>> target;
    if (!block->quads.empty())
        target = std::make_pair(pageIndexOfPosition(block->quads.front()), block->quads.front().rect().standardized());

    const std::weak_ptr<Coordinator> weak = weak_from_this();
    auto* actions = new PanePopoverActions();
    if (onPinFigure)
        actions->onPin = [weak, pin = onPinFigure, id = block->id] {
            if (const auto c = weak.lock()) c->dismissCitationPreview();
            pin(id);
        };
    if (target) actions->onJump = [weak, target] { jumpToCitedBlock(weak, target); };
    QQuickItem* content = presentPanePopover(
        QStringLiteral("qrc:/Quillar/Reader/CitationMentionPreview.qml"),
        {{QStringLiteral("label"), QString::fromStdString(mention.label)},
         {QStringLiteral("captionText"), QString::fromStdString(block->text.value_or(std::string()))},
         {QStringLiteral("actions"), QVariant::fromValue(static_cast<QObject*>(actions))}},
        viewRect, captionPreviewWidth, 0);
    if (content) actions->setParent(content);
    else delete actions;
    (void)content;
}

// ---- the jump

void Coordinator::jumpToCitedBlock(const std::weak_ptr<Coordinator>& weak,
                                   const std::optional<std::pair<int, Rect>>& target) {
    const auto c = weak.lock();
    if (!c) return;
    c->dismissCitationPreview();
    PDFPaneItem* view = c->pdfView.data();
    if (!target || !view || !view->document() || target->first < 0 || target->first >= view->pageCount()) return;
    const int pageIndex = target->first;
    c->desiredPageIndex = pageIndex;
    c->isProgrammaticNavigation = true;
    if (const auto inView = view->convertFromPage(target->second.standardized(), pageIndex)) {
        // The view holds the offset inside its content, so a block near the end stops at the content's bottom.
        const QPointF offset = view->contentOffset();
        view->setContentOffset({offset.x(), offset.y() + inView->top() - 0.55 * view->height()});
    }
    c->nextTurn([pageIndex](Coordinator& coordinator, PDFPaneItem&) {
        if (coordinator.onUserPageChange) coordinator.onUserPageChange(pageIndex);
        coordinator.after(std::chrono::milliseconds(200), [](Coordinator& later, PDFPaneItem&) {
            later.isProgrammaticNavigation = false;
        });
    });
}

}  // namespace quillar

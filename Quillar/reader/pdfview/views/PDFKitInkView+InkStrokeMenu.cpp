// The ink already on the pages: a long press (finger or pencil) on handwriting, or a secondary click on it while
// the ink tool is armed, opens the ink stroke menu for the strokes under it; a find hit in handwriting shows its
// page and outlines the matching handwriting, recognised once per unchanged page and query.
#include "Platform/ink/Drawing.h"
#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/ink/models/PageInkDocument.h"
#include "Quillar/ocr/StrokeRecognizerBackend.h"
#include "Quillar/reader/overlays/views/InkSearchOutline.h"
#include "Quillar/reader/overlays/views/PageInkCanvasView.h"
#include "Quillar/reader/overlays/views/PageOverlayHost.h"
#include "Quillar/reader/pdfpane/gestures/PDFLongPressRecognizer.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/PDFPaneInkDocument.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

namespace {

constexpr Duration inkStrokePressDuration = std::chrono::milliseconds(550);

QPointF qpoint(const Point& p) { return {p.x, p.y}; }

// A long press of a finger or a pencil. A mouse or touchpad press reaches the pane as a direct touch too, so the
// device decides: a pointer's long press is no gesture on ink.
class TouchLongPress final : public PDFLongPressRecognizer {
protected:
    void touchBegan(const PDFPointerEvent& event) override {
        if (event.device == PDFPointerDevice::mouse || event.device == PDFPointerDevice::touchpad) {
            request(GestureState::failed);
            return;
        }
        PDFLongPressRecognizer::touchBegan(event);
    }
};

// The recognition and the host wait of one search, called off by a newer search or a clear.
struct InkSearchRun {
    std::weak_ptr<Coordinator> coordinator;
    std::uint64_t generation = 0;
    int pageIndex = 0;

    std::shared_ptr<Coordinator> live() const {
        auto c = coordinator.lock();
        return c && c->inkSearchGeneration == generation ? c : nullptr;
    }
    void waitForHost(std::vector<Rect> rects, int attempt) const {
        const auto c = live();
        if (!c) return;
        const bool hasHost = c->overlayHostByPageIndex.count(pageIndex) && c->overlayHostByPageIndex[pageIndex];
        if (hasHost || attempt >= InkStrokeSearch::hostWaitAttempts) {
            c->drawInkSearchHighlight(rects, pageIndex);
            return;
        }
        const InkSearchRun run = *this;
        MainQueue::shared().postAfter(std::chrono::milliseconds(InkStrokeSearch::hostWaitMilliseconds),
                                  [run, rects = std::move(rects), attempt] { run.waitForHost(rects, attempt + 1); });
    }
};

}  // namespace

void Coordinator::installInkStrokeLongPress() {
    if (!pdfView || inkStrokeLongPress) return;
    auto& press = pdfView->gestureArena().add<TouchLongPress>();
    press.setName("coordinator.inkStrokeLongPress");
    press.setDelegate(&gestureDelegate());
    press.setMinimumPressDuration(inkStrokePressDuration);
    press.setAllowedTouchTypes({PDFTouchType::direct, PDFTouchType::pencil});
    // Once it holds, the lift that ends it is no tap of the page (which would close its menu).
    press.setCancelsTouchesInView(true);
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    press.onStateChange([weak, delegate = sharedGestureDelegate()](PDFGestureRecognizer& r) {
        if (const auto c = weak.lock()) c->handleInkStrokeLongPress(r);
    });
    inkStrokeLongPress = &press;
}

void Coordinator::handleInkStrokeLongPress(PDFGestureRecognizer& r) {
    if (r.state() != GestureState::began || !pdfView) return;
    openInkStrokeMenuAt(qpoint(r.location()));
}

bool Coordinator::openInkStrokeMenuAt(QPointF viewPoint) {
    // Outside ink input the menu is still offered, as long as some page holds ink.
    if (!(inkEnabled && acceptsInkInput) && (!inkDocument || inkDocument->cachedPageCount() < 1)) return false;
    const std::optional<InkStrokesHit> hit = inkStrokesHit(viewPoint);
    if (!hit) return false;
    inkMenuTarget = InkMenuTarget{hit->pageIndex, hit->strokeIndices};
    return showInkStrokeMenu(viewPoint);
}

std::optional<Coordinator::InkStrokesHit> Coordinator::inkStrokesHit(QPointF viewPoint) const {
    PDFPaneItem* view = pdfView.data();
    PageInkDocument* document = pageInkDocument();
    if (!view || !view->document() || !document) return std::nullopt;
    const std::optional<int> pageIndex = view->pageIndex(viewPoint, true);
    if (!pageIndex) return std::nullopt;
    const auto found = canvasByPageIndex.find(*pageIndex);
    if (found == canvasByPageIndex.end() || !found->second) return std::nullopt;
    PageInkCanvasView* canvas = found->second.data();
    QQuickItem* space = canvas->parentItem() ? canvas->parentItem() : canvas;
    const QPointF q = space->mapFromItem(view, viewPoint);
    const platform::ink::Drawing drawing = document->drawing(*pageIndex);
    if (drawing.empty()) return std::nullopt;
    std::vector<int> indices = InkStrokeSearch::strokesNear(drawing, {q.x(), q.y()});
    if (indices.empty()) return std::nullopt;
    return InkStrokesHit{*pageIndex, canvas, std::move(indices)};
}

void Coordinator::deleteInkStrokes(const std::vector<int>& strokeIndices, int pageIndex) {
    PageInkDocument* document = pageInkDocument();
    if (!document) return;
    commitPageDrawing(pageIndex, InkStrokeSearch::removingStrokes(document->drawing(pageIndex), strokeIndices),
                      std::nullopt);
}

void Coordinator::clearInkPage(int pageIndex) { commitPageDrawing(pageIndex, platform::ink::Drawing(), std::nullopt); }

void Coordinator::clearInkSearchHighlight() {
    ++inkSearchGeneration;
    if (inkSearchHighlight) {
        inkSearchHighlight->setParentItem(nullptr);
        inkSearchHighlight->deleteLater();
    }
    inkSearchHighlight.clear();
}

void Coordinator::showInkSearchHit(const std::string& query, int pageIndex) {
    clearInkSearchHighlight();
    PDFPaneItem* view = pdfView.data();
    if (!view || !view->document() || pageIndex < 0 || pageIndex >= view->pageCount()) return;
    view->setHighlightedSelections({});
    view->clearSelection();
    goToPage(pageIndex, true);

    if (!Preferences::handwritingSearchEnabled()) return;
    const std::optional<std::string> signature = StrokeRecognizerBackend::recognizerSignature();
    if (!signature) return;
    PageInkDocument* document = pageInkDocument();
    if (!document) return;
    const platform::ink::Drawing drawing = document->drawing(pageIndex);
    const InkStrokeSearch::Key key{pageIndex, query, drawing.strokes().size(), document->contentVersion(pageIndex)};
    const InkSearchRun run{weak_from_this(), inkSearchGeneration, pageIndex};
    const auto found = [run, key](std::vector<Rect> rects) {
        const auto c = run.live();
        if (!c) return;
        c->inkSearchCache = InkStrokeSearch::CacheEntry{key, rects};
        if (!rects.empty()) run.waitForHost(std::move(rects), 0);
    };
    if (inkSearchCache && inkSearchCache->key == key) {
        found(inkSearchCache->rects);
        return;
    }
    StrokeRecognizerBackend::searchRects(drawing, query, *signature, found);
}

void Coordinator::drawInkSearchHighlight(const std::vector<Rect>& rects, int pageIndex) {
    PDFPaneItem* view = pdfView.data();
    if (!view || !view->document() || pageIndex < 0 || pageIndex >= view->pageCount() || rects.empty()) return;
    const auto host = overlayHostByPageIndex.find(pageIndex);
    if (host == overlayHostByPageIndex.end() || !host->second) return;
    if (inkSearchHighlight) {
        inkSearchHighlight->setParentItem(nullptr);
        inkSearchHighlight->deleteLater();
    }
    auto* outline = new InkSearchOutline(host->second.data());
    outline->setParent(host->second.data());
    outline->setSize(host->second->size());
    outline->setZ(1000);
    outline->setTint(inkSearchTint());
    outline->setRects(InkStrokeSearch::outlineRects(rects), InkStrokeSearch::outlineRadius);
    inkSearchHighlight = outline;

    if (const auto geometry = view->pageGeometry(pageIndex))
        view->goTo(InkStrokeSearch::scrollTarget(geometry->cropBox(), rects.front()), pageIndex);
}

}  // namespace quillar

#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"

#include <QQuickWindow>
#include <algorithm>
#include <exception>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/reader/pdfpane/rendering/PDFLightTileSource.h"
#include "Quillar/reader/pdfpane/views/PDFPageOverlayProvider.h"
#include "Quillar/reader/pdfpane/views/PDFPaneSceneNode.h"

namespace quillar {

namespace {

Point point(QPointF p) { return {p.x(), p.y()}; }

PDFViewportChange merged(PDFViewportChange a, const PDFViewportChange& b) {
    a.currentPage = a.currentPage || b.currentPage;
    a.visiblePages = a.visiblePages || b.visiblePages;
    a.scale = a.scale || b.scale;
    a.contentOffset = a.contentOffset || b.contentOffset;
    a.bounds = a.bounds || b.bounds;
    return a;
}

PDFDisplayMode layoutMode(PDFPaneItem::DisplayMode mode) {
    switch (mode) {
        case PDFPaneItem::DisplayMode::SinglePage: return PDFDisplayMode::singlePage;
        case PDFPaneItem::DisplayMode::SinglePageContinuous: return PDFDisplayMode::singlePageContinuous;
        case PDFPaneItem::DisplayMode::TwoUp: return PDFDisplayMode::twoUp;
        case PDFPaneItem::DisplayMode::TwoUpContinuous: return PDFDisplayMode::twoUpContinuous;
    }
    return PDFDisplayMode::singlePageContinuous;
}

}  // namespace

PDFPaneItem::PDFPaneItem(QQuickItem* parent)
    : QQuickItem(parent),
      markLayer_(std::make_shared<PDFMarkLayer>()),
      tileCache_(std::make_shared<PDFTileCache>()),
      lightSource_(std::make_shared<PDFLightTileSource>(tileCache_)),
      renderSource_(lightSource_),
      fallbackImages_(std::make_shared<PDFPageFallbackImages>()) {
    setFlag(ItemHasContents, true);
    setFlag(ItemIsFocusScope, true);
    setActiveFocusOnTab(true);
    setClip(true);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    setAcceptTouchEvents(true);
    setAcceptHoverEvents(true);

    overlayLayer_ = new QQuickItem(this);
    overlayLayer_->setObjectName(QStringLiteral("pdfPaneOverlayLayer"));
    overlayLayer_->setZ(1);
    floatingLayer_ = new QQuickItem(this);
    floatingLayer_->setObjectName(QStringLiteral("pdfPaneFloatingLayer"));
    floatingLayer_->setZ(2);

    scheduler_ = std::make_unique<PDFRenderScheduler>([this](const PDFRenderWork&, bool drawn) {
        if (drawn) workFinished();
    });
    viewport_.setAutoScales(true);
    installRecognizers();
    arenaTimer_.setSingleShot(true);
    connect(&arenaTimer_, &QTimer::timeout, this, [this] {
        arena_.advance(Clock::shared().now());
        scheduleArenaDeadline();
    });
}

PDFPaneItem::~PDFPaneItem() {
    // The workers go first: they report to this item.
    scheduler_.reset();
    if (markLayer_ && markObserver_) markLayer_->stopObserving(markObserver_);
    endAllOverlays();
}

// Document ------------------------------------------------------------------------------------------------------------

void PDFPaneItem::setSource(const QUrl& source) {
    if (source == source_ && (document_ || !errorString_.isEmpty())) return;
    std::optional<platform::PDFDocument> opened;
    QString error;
    if (!source.isEmpty()) {
        if (!source.isLocalFile()) {
            error = QStringLiteral("Only files on this computer can be shown.");
        } else {
            try {
                opened = platform::PDFDocument::open(source.toLocalFile().toStdString());
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
        }
        if (!error.isEmpty()) DiagnosticsLog::appendFailure("pdf-pane", "document not opened", error.toStdString());
    }
    setDocument(std::move(opened));
    source_ = source;
    errorString_ = error;
    emit sourceChanged();
    emit documentChanged();
}

void PDFPaneItem::setDocument(std::optional<platform::PDFDocument> document) {
    source_ = QUrl();
    errorString_.clear();
    document_ = std::move(document);
    install();
}

int PDFPaneItem::pageCount() const { return static_cast<int>(geometries_.size()); }

void PDFPaneItem::install() {
    ++generation_;
    endAllOverlays();
    links_.clear();
    pageStates_.clear();
    shownPages_.clear();
    const bool hadSelection = selection_.has_value() || !highlights_.empty();
    selection_.reset();
    highlights_.clear();
    selectionAnchor_.reset();
    selectionPointer_.reset();
    if (markLayer_ && markObserver_) markLayer_->stopObserving(markObserver_);
    markLayer_ = std::make_shared<PDFMarkLayer>();
    markObserver_ = markLayer_->observe([this] { workFinished(); });
    tileCache_->removeGenerationsBefore(generation_);
    fallbackImages_->cache().removeGenerationsBefore(generation_);

    geometries_.clear();
    if (document_) {
        try {
            const std::size_t count = document_->pageCount();
            geometries_.reserve(count);
            for (std::size_t i = 0; i < count; ++i) geometries_.push_back(document_->page(i).geometry());
        } catch (const std::exception& error) {
            DiagnosticsLog::appendFailure("pdf-pane", "pages not read", error.what());
            geometries_.clear();
            document_.reset();
        }
    }
    installPerform();
    PDFViewportChange change = merged(viewport_.setLayout(makeLayout()), viewport_.goTo(0));
    reportedPage_.reset();
    apply(change);
    emit documentChanged();
    if (hadSelection) emit selectionChanged();
    polish();
    update();
}

void PDFPaneItem::installPerform() {
    if (!document_) {
        scheduler_->install(generation_, std::nullopt, {});
        return;
    }
    scheduler_->install(generation_, document_,
                        [source = renderSource_, fallback = fallbackImages_](
                            const PDFRenderWork& work, const platform::PDFDocument& document, std::stop_token stop) {
                            if (PDFPageFallbackImages::isFallbackKey(work.key))
                                return fallback->perform(work, document, stop, *source);
                            return source->perform(work, document, stop);
                        });
}

void PDFPaneItem::setRenderSource(std::shared_ptr<PDFPageRenderSource> source) {
    renderSource_ = source ? std::move(source) : std::static_pointer_cast<PDFPageRenderSource>(lightSource_);
    pageStates_.clear();
    installPerform();
    requestFrame();
}

bool PDFPaneItem::setFileAnnotationHidden(int pageIndex, std::size_t position, bool hidden) {
    if (!document_ || pageIndex < 0 || pageIndex >= pageCount()) return false;
    const bool changed = document_->setFileAnnotationHidden(static_cast<std::size_t>(pageIndex), position, hidden);
    if (changed) redrawPage(pageIndex);
    return changed;
}

void PDFPaneItem::redrawPage(int) { requestFrame(); }

PDFPaneLayout PDFPaneItem::makeLayout() const {
    std::vector<Size> sizes;
    sizes.reserve(geometries_.size());
    for (const auto& geometry : geometries_) sizes.push_back(geometry.displaySize());
    const int shown = viewport_.layout().shownSpread();
    return PDFPaneLayout(std::move(sizes), layoutMode(displayMode_),
                         displayDirection_ == DisplayDirection::Vertical ? PDFDisplayDirection::vertical
                                                                        : PDFDisplayDirection::horizontal,
                         margins_, shown);
}

void PDFPaneItem::relayOut() {
    const auto current = viewport_.currentPage();
    PDFViewportChange change = viewport_.setLayout(makeLayout());
    if (current) change = merged(change, viewport_.goTo(*current));
    apply(change);
    emit layoutChanged();
    requestFrame();
}

std::optional<platform::PDFPageGeometry> PDFPaneItem::pageGeometry(int pageIndex) const {
    if (pageIndex < 0 || pageIndex >= pageCount()) return std::nullopt;
    return geometries_[static_cast<std::size_t>(pageIndex)];
}

// Viewport ------------------------------------------------------------------------------------------------------------

void PDFPaneItem::apply(const PDFViewportChange& change) {
    if (!change.any()) return;
    if (change.bounds) emit boundsChanged();
    if (change.scale) emit scaleChanged();
    if (change.contentOffset) emit contentOffsetChanged();
    if (change.visiblePages) emit visiblePagesChanged();
    const auto current = viewport_.currentPage();
    if (current != reportedPage_) {
        reportedPage_ = current;
        if (current) emit currentPageChanged(*current);
    }
    requestFrame();
}

void PDFPaneItem::requestFrame() {
    polish();
    update();
}

int PDFPaneItem::currentPageIndex() const { return viewport_.currentPage().value_or(-1); }

QList<int> PDFPaneItem::visiblePages() const {
    QList<int> pages;
    for (int page : viewport_.visiblePages()) pages.append(page);
    return pages;
}

void PDFPaneItem::setScaleFactor(qreal scale) { apply(viewport_.setScaleFactor(scale)); }

void PDFPaneItem::setMinScaleFactor(qreal scale) {
    apply(viewport_.setMinScaleFactor(scale));
    emit scaleChanged();
}

void PDFPaneItem::setMaxScaleFactor(qreal scale) {
    apply(viewport_.setMaxScaleFactor(scale));
    emit scaleChanged();
}

void PDFPaneItem::setAutoScales(bool on) {
    if (on == viewport_.autoScales()) return;
    apply(viewport_.setAutoScales(on));
    emit scaleChanged();
}

QPointF PDFPaneItem::contentOffset() const { return {viewport_.contentOffset().x, viewport_.contentOffset().y}; }

void PDFPaneItem::setContentOffset(QPointF offset) { apply(viewport_.setContentOffset(point(offset))); }

void PDFPaneItem::setTopInset(qreal inset) { apply(viewport_.setInsets(inset, viewport_.bottomInset())); }

void PDFPaneItem::setBottomInset(qreal inset) { apply(viewport_.setInsets(viewport_.topInset(), inset)); }

void PDFPaneItem::setDisplayMode(DisplayMode mode) {
    if (mode == displayMode_) return;
    displayMode_ = mode;
    relayOut();
}

void PDFPaneItem::setDisplayDirection(DisplayDirection direction) {
    if (direction == displayDirection_) return;
    displayDirection_ = direction;
    relayOut();
}

void PDFPaneItem::setPageBreakMargins(PDFPageBreakMargins margins) {
    if (margins == margins_) return;
    margins_ = margins;
    relayOut();
}

void PDFPaneItem::setPageLayout(DisplayMode mode, DisplayDirection direction, PDFPageBreakMargins margins) {
    if (mode == displayMode_ && direction == displayDirection_ && margins == margins_) return;
    displayMode_ = mode;
    displayDirection_ = direction;
    margins_ = margins;
    relayOut();
}

double PDFPaneItem::pixelScale() const {
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return viewport_.pixelScale(ratio);
}

void PDFPaneItem::goToPage(int pageIndex) { apply(viewport_.goTo(pageIndex)); }

void PDFPaneItem::pushToPage(int pageIndex, bool fromRight, Duration duration, CubicBezierTiming timing) {
    goToPage(pageIndex);
    const double width = size().width();
    if (!(width > 0) || duration <= Duration::zero()) return;
    push_ = Push{Clock::shared().now(), duration, fromRight ? width : -width, timing};
    pushShift_ = push_->distance;
    requestFrame();
}

bool PDFPaneItem::advancePush(TimePoint now) {
    if (!push_) return false;
    const double t = std::chrono::duration<double>(now - push_->start).count() /
                     std::chrono::duration<double>(push_->duration).count();
    if (!(t < 1)) {
        push_.reset();
        pushShift_ = 0;
        return false;
    }
    pushShift_ = push_->distance * (1 - push_->timing.progress(std::max(t, 0.0)));
    return true;
}

void PDFPaneItem::goTo(const Rect& pageRect, int pageIndex) {
    const auto geometry = pageGeometry(pageIndex);
    if (!geometry || pageRect.isNull()) return;
    apply(viewport_.goTo(geometry->displayRect(pageRect.standardized()), pageIndex));
}

void PDFPaneItem::goTo(const platform::PDFSelection& selection) {
    const auto pages = selection.pages();
    if (pages.empty()) return;
    const int page = static_cast<int>(pages.front());
    const Rect bounds = selection.bounds(pages.front());
    if (bounds.isNull()) return goToPage(page);
    goTo(bounds, page);
}

void PDFPaneItem::goTo(const platform::PDFDestination& destination) {
    const int page = static_cast<int>(destination.pageIndex);
    const auto geometry = pageGeometry(page);
    if (!geometry) return;
    if (!destination.point) return goToPage(page);
    const Point display = geometry->displayPoint(*destination.point);
    const Size size = geometry->displaySize();
    PDFViewportChange change = viewport_.goTo(page);
    const auto frame = viewport_.layout().pageFrame(page);
    if (!frame) return apply(change);
    const double x = std::clamp(display.x, 0.0, size.width), y = std::clamp(display.y, 0.0, size.height);
    const double scale = viewport_.scaleFactor();
    Point offset = viewport_.contentOffset();
    offset.y = (frame->minY() + y) * scale - viewport_.topInset();
    if (viewport_.contentSize().width > viewport_.viewSize().width) offset.x = (frame->minX() + x) * scale;
    change = merged(change, viewport_.setContentOffset(offset));
    apply(change);
}

void PDFPaneItem::scrollSelectionToVisible() {
    if (selection_) goTo(*selection_);
}

// Conversions ---------------------------------------------------------------------------------------------------------

std::optional<int> PDFPaneItem::pageIndex(QPointF viewPoint, bool nearest) const {
    const auto page = viewport_.pagePoint(point(viewPoint), nearest);
    if (!page) return std::nullopt;
    return page->pageIndex;
}

std::optional<Point> PDFPaneItem::convertToPage(QPointF viewPoint, int pageIndex) const {
    const auto geometry = pageGeometry(pageIndex);
    const auto frame = viewport_.layout().pageFrame(pageIndex);
    if (!geometry || !frame) return std::nullopt;
    const Point document = viewport_.documentPoint(point(viewPoint));
    return geometry->pagePoint({document.x - frame->minX(), document.y - frame->minY()});
}

std::optional<QPointF> PDFPaneItem::convertFromPage(Point pagePoint, int pageIndex) const {
    const auto geometry = pageGeometry(pageIndex);
    if (!geometry) return std::nullopt;
    const auto view = viewport_.viewPoint(PDFPagePoint{pageIndex, geometry->displayPoint(pagePoint)});
    if (!view) return std::nullopt;
    return QPointF(view->x, view->y);
}

std::optional<Rect> PDFPaneItem::convertToPage(const QRectF& viewRect, int pageIndex) const {
    const auto a = convertToPage(viewRect.topLeft(), pageIndex);
    const auto b = convertToPage(viewRect.bottomRight(), pageIndex);
    if (!a || !b) return std::nullopt;
    return Rect(a->x, a->y, b->x - a->x, b->y - a->y).standardized();
}

std::optional<QRectF> PDFPaneItem::convertFromPage(const Rect& pageRect, int pageIndex) const {
    const auto geometry = pageGeometry(pageIndex);
    const auto frame = viewport_.layout().pageFrame(pageIndex);
    if (!geometry || !frame || pageRect.isNull()) return std::nullopt;
    const Rect display = geometry->displayRect(pageRect.standardized());
    const Point topLeft = viewport_.viewPoint(Point{frame->minX() + display.minX(), frame->minY() + display.minY()});
    const double scale = viewport_.scaleFactor();
    return QRectF(topLeft.x, topLeft.y, display.width() * scale, display.height() * scale);
}

// Appearance ----------------------------------------------------------------------------------------------------------

void PDFPaneItem::setBackgroundColor(const QColor& color) {
    if (color == backgroundColor_) return;
    backgroundColor_ = color;
    emit appearanceChanged();
    requestFrame();
}

void PDFPaneItem::setPageColor(const QColor& color) {
    if (color == pageColor_) return;
    pageColor_ = color;
    emit appearanceChanged();
    requestFrame();
}

void PDFPaneItem::setPageShadowsVisible(bool visible) {
    if (visible == pageShadowsVisible_) return;
    pageShadowsVisible_ = visible;
    emit appearanceChanged();
    requestFrame();
}

void PDFPaneItem::setDarkPages(bool dark) {
    if (dark == darkPages_) return;
    darkPages_ = dark;
    emit appearanceChanged();
    requestFrame();
}

// Frames --------------------------------------------------------------------------------------------------------------

void PDFPaneItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    overlayLayer_->setSize(newGeometry.size());
    floatingLayer_->setSize(newGeometry.size());
    apply(viewport_.setViewSize({newGeometry.width(), newGeometry.height()}));
    requestFrame();
}

void PDFPaneItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) requestFrame();
}

void PDFPaneItem::releaseResources() {
    // The scene graph is going away with the window; the node (and its textures) go with it.
    scene_.pages.clear();
}

void PDFPaneItem::updatePolish() {
    const TimePoint now = Clock::shared().now();
    apply(viewport_.advance(now));
    const bool autoScrolling = advanceAutoScroll(now);
    const bool pushing = advancePush(now);
    if (!viewport_.isZooming() && !viewport_.isZoomBouncing()) renderScaleKey_ = PDFTileKey::scaleKey(pixelScale());
    syncOverlays();
    placeOverlays();
    buildScene();
    update();
    const bool moving = viewport_.isAnimating() || viewport_.isDecelerating() || autoScrolling || pushing;
    if (moving) QMetaObject::invokeMethod(this, [this] { requestFrame(); }, Qt::QueuedConnection);
}

QSGNode* PDFPaneItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<PDFPaneSceneNode*>(old);
    if (!node) node = new PDFPaneSceneNode;
    node->update(scene_, *window());
    return node;
}

void PDFPaneItem::workFinished() {
    // Workers finish many pieces a frame: one refresh is posted at a time.
    if (refreshPosted_.exchange(true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            refreshPosted_ = false;
            requestFrame();
        },
        Qt::QueuedConnection);
}

PDFPaneItem::RenderStats PDFPaneItem::renderStats() const {
    RenderStats stats = stats_;
    stats.tilesDrawn = lightSource_->tilesDrawn() - tilesDrawnBase_;
    stats.cacheCost = tileCache_->cost();
    stats.peakCacheCost = tileCache_->peakCost();
    return stats;
}

void PDFPaneItem::resetRenderStats() {
    stats_ = {};
    tilesDrawnBase_ = lightSource_->tilesDrawn();
    tileCache_->resetPeak();
}

bool PDFPaneItem::waitForRenderWork(std::chrono::milliseconds bound) { return scheduler_->waitUntilIdle(bound); }

bool PDFPaneItem::isRenderingSettled() const {
    return lastFrameComplete_ && scheduler_->isIdle() && !refreshPosted_.load() &&
           renderScaleKey_ == PDFTileKey::scaleKey(pixelScale());
}

}  // namespace quillar

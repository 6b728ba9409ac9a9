#pragma once
// One PDF document on screen in a reader pane: pages laid out by PDFPaneLayout, scrolled and zoomed by
// PDFPaneViewport (advanced once a frame, in updatePolish), drawn in tiles by render workers (never on the GUI
// thread), with the app's marks, text selection, links, per-page overlay hosts and a floating layer for view-space
// items. Input goes through a PDFGestureArena, in which the pane's own recognisers (text selection, scrolling,
// pinch, double taps, link taps, the secondary click) sit beside those its owner adds.
//
// A document comes from C++ (setDocument) or a file URL (source). Each install is a new generation: work, tiles and
// overlays of the one before are dropped.
#include <QColor>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdf/PDFLink.h"
#include "Platform/pdf/PDFSelection.h"
#include "Quillar/reader/pdfpane/gestures/PDFGestureArena.h"
#include "Quillar/reader/pdfpane/gestures/PDFGestureDelegate.h"
#include "Quillar/reader/pdfpane/marks/PDFMarkLayer.h"
#include "Quillar/reader/pdfpane/rendering/PDFPageFallbackImages.h"
#include "Quillar/reader/pdfpane/rendering/PDFPageRenderSource.h"
#include "Quillar/reader/pdfpane/rendering/PDFRenderScheduler.h"
#include "Quillar/reader/pdfpane/rendering/PDFTileCache.h"
#include "Quillar/reader/pdfpane/viewport/CubicBezierTiming.h"
#include "Quillar/reader/pdfpane/viewport/PDFPaneViewport.h"
#include "Quillar/reader/pdfpane/views/PDFPaneHighlight.h"
#include "Quillar/reader/pdfpane/views/PDFPaneScene.h"

namespace quillar {

class PDFLightTileSource;
class PDFPageOverlayProvider;
class PDFPanRecognizer;
class PDFPinchRecognizer;
class PDFTapRecognizer;

class PDFPaneItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY documentChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY documentChanged)
    Q_PROPERTY(int currentPageIndex READ currentPageIndex NOTIFY currentPageChanged)
    Q_PROPERTY(QList<int> visiblePages READ visiblePages NOTIFY visiblePagesChanged)
    Q_PROPERTY(qreal scaleFactor READ scaleFactor WRITE setScaleFactor NOTIFY scaleChanged)
    Q_PROPERTY(qreal minScaleFactor READ minScaleFactor WRITE setMinScaleFactor NOTIFY scaleChanged)
    Q_PROPERTY(qreal maxScaleFactor READ maxScaleFactor WRITE setMaxScaleFactor NOTIFY scaleChanged)
    Q_PROPERTY(qreal scaleFactorForSizeToFit READ scaleFactorForSizeToFit NOTIFY scaleChanged)
    Q_PROPERTY(bool autoScales READ autoScales WRITE setAutoScales NOTIFY scaleChanged)
    Q_PROPERTY(QPointF contentOffset READ contentOffset WRITE setContentOffset NOTIFY contentOffsetChanged)
    Q_PROPERTY(qreal topInset READ topInset WRITE setTopInset NOTIFY boundsChanged)
    Q_PROPERTY(qreal bottomInset READ bottomInset WRITE setBottomInset NOTIFY boundsChanged)
    Q_PROPERTY(DisplayMode displayMode READ displayMode WRITE setDisplayMode NOTIFY layoutChanged)
    Q_PROPERTY(DisplayDirection displayDirection READ displayDirection WRITE setDisplayDirection NOTIFY layoutChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor pageColor READ pageColor WRITE setPageColor NOTIFY appearanceChanged)
    Q_PROPERTY(bool pageShadowsVisible READ pageShadowsVisible WRITE setPageShadowsVisible NOTIFY appearanceChanged)
    Q_PROPERTY(bool darkPages READ darkPages WRITE setDarkPages NOTIFY appearanceChanged)
    Q_PROPERTY(bool pageInteractionEnabled READ pageInteractionEnabled WRITE setPageInteractionEnabled NOTIFY
                   pageInteractionEnabledChanged)
    Q_PROPERTY(bool contextMenuAttached READ contextMenuAttached WRITE setContextMenuAttached NOTIFY
                   contextMenuAttachedChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectionChanged)
    Q_PROPERTY(QQuickItem* floatingLayer READ floatingLayer CONSTANT)

public:
    enum class DisplayMode { SinglePage, SinglePageContinuous, TwoUp, TwoUpContinuous };
    Q_ENUM(DisplayMode)
    enum class DisplayDirection { Vertical, Horizontal };
    Q_ENUM(DisplayDirection)

    // What the pane has drawn, for benchmarks and tests.
    struct RenderStats {
        std::uint64_t frames = 0;        // polished frames with a document
        std::uint64_t tilesDrawn = 0;    // by the light source
        std::uint64_t latePages = 0;     // pages that lacked full-resolution tiles in the first frame they showed
        std::uint64_t blankFrames = 0;   // frames that showed a page with neither tiles nor its low-resolution picture
        std::size_t cacheCost = 0;       // bytes of tiles kept now, and at most
        std::size_t peakCacheCost = 0;
    };

    explicit PDFPaneItem(QQuickItem* parent = nullptr);
    ~PDFPaneItem() override;

    // Document ----------------------------------------------------------------------------------------------------
    QUrl source() const { return source_; }
    void setSource(const QUrl& source);
    QString errorString() const { return errorString_; }
    // Installs a document (none shows nothing); the source URL is forgotten.
    void setDocument(std::optional<platform::PDFDocument> document);
    const std::optional<platform::PDFDocument>& document() const { return document_; }
    std::uint64_t generation() const { return generation_; }
    int pageCount() const;
    // The app's marks of the document on show (a new layer with every install).
    const std::shared_ptr<PDFMarkLayer>& markLayer() const { return markLayer_; }
    // Where page pictures come from (light tiles unless set); none restores the light tiles.
    void setRenderSource(std::shared_ptr<PDFPageRenderSource> source);
    // Hides (or shows again) one of the file's own annotations and draws its page again.
    bool setFileAnnotationHidden(int pageIndex, std::size_t position, bool hidden);
    // Asks for the page to be drawn again (its revision is read afresh).
    Q_INVOKABLE void redrawPage(int pageIndex);

    // Layout, scroll and zoom --------------------------------------------------------------------------------------
    int currentPageIndex() const;
    QList<int> visiblePages() const;
    qreal scaleFactor() const { return viewport_.scaleFactor(); }
    void setScaleFactor(qreal scale);
    qreal minScaleFactor() const { return viewport_.minScaleFactor(); }
    void setMinScaleFactor(qreal scale);
    qreal maxScaleFactor() const { return viewport_.maxScaleFactor(); }
    void setMaxScaleFactor(qreal scale);
    qreal scaleFactorForSizeToFit() const { return viewport_.scaleFactorForSizeToFit(); }
    bool autoScales() const { return viewport_.autoScales(); }
    void setAutoScales(bool on);
    QPointF contentOffset() const;
    void setContentOffset(QPointF offset);
    qreal topInset() const { return viewport_.topInset(); }
    void setTopInset(qreal inset);
    qreal bottomInset() const { return viewport_.bottomInset(); }
    void setBottomInset(qreal inset);
    DisplayMode displayMode() const { return displayMode_; }
    void setDisplayMode(DisplayMode mode);
    DisplayDirection displayDirection() const { return displayDirection_; }
    void setDisplayDirection(DisplayDirection direction);
    const PDFPageBreakMargins& pageBreakMargins() const { return margins_; }
    void setPageBreakMargins(PDFPageBreakMargins margins);
    // Mode, direction and margins at once, laid out once (the page on show stays on show).
    void setPageLayout(DisplayMode mode, DisplayDirection direction, PDFPageBreakMargins margins);
    // Whether a pinch past the scale limits shows with resistance and settles back (on at the start).
    bool bouncesZoom() const { return viewport_.bouncesZoom(); }
    void setBouncesZoom(bool on) { viewport_.setBouncesZoom(on); }
    const PDFPaneViewport& viewport() const { return viewport_; }
    // Device pixels per page point now (the window's pixel ratio times the scale, at least 1).
    double pixelScale() const;

    Q_INVOKABLE void goToPage(int pageIndex);
    // Goes to the page at once and slides the pages in, over `duration` at the timing's pace: from the right (the next
    // spread coming in) or from the left. The view's offsets and overlays are those of the page throughout.
    void pushToPage(int pageIndex, bool fromRight, Duration duration, CubicBezierTiming timing);
    // How far (pane points, along x) the pages are drawn off their place by a push now; 0 without one.
    double pushShift() const { return pushShift_; }
    // Shows a rectangle (page space: PDF user space, y up) of a page.
    void goTo(const Rect& pageRect, int pageIndex);
    void goTo(const platform::PDFSelection& selection);
    // A link's destination: its page, with its point (page space) at the visible area's top left when it has one.
    void goTo(const platform::PDFDestination& destination);
    Q_INVOKABLE void scrollSelectionToVisible();

    // Conversions ----------------------------------------------------------------------------------------------------
    // The page under a point of the pane; with nearest, else the nearest page.
    std::optional<int> pageIndex(QPointF viewPoint, bool nearest) const;
    // Between pane points and a page's space (PDF user space, y up); none for a page that is not laid out.
    std::optional<Point> convertToPage(QPointF viewPoint, int pageIndex) const;
    std::optional<QPointF> convertFromPage(Point pagePoint, int pageIndex) const;
    std::optional<Rect> convertToPage(const QRectF& viewRect, int pageIndex) const;
    std::optional<QRectF> convertFromPage(const Rect& pageRect, int pageIndex) const;
    std::optional<platform::PDFPageGeometry> pageGeometry(int pageIndex) const;

    // Appearance ---------------------------------------------------------------------------------------------------
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);
    // The paper under each page's picture (white at the start).
    QColor pageColor() const { return pageColor_; }
    void setPageColor(const QColor& color);
    bool pageShadowsVisible() const { return pageShadowsVisible_; }
    void setPageShadowsVisible(bool visible);
    // Whether the pages are shown dark (the marks' look follows).
    bool darkPages() const { return darkPages_; }
    void setDarkPages(bool dark);

    // Input ----------------------------------------------------------------------------------------------------------
    bool pageInteractionEnabled() const { return pageInteractionEnabled_; }
    void setPageInteractionEnabled(bool enabled);
    bool contextMenuAttached() const { return contextMenuAttached_; }
    void setContextMenuAttached(bool attached);
    PDFGestureArena& gestureArena() { return arena_; }
    // The pane's own recognisers, for owners that arbitrate with them.
    PDFPanRecognizer& textSelectionRecognizer() { return *selectionPan_; }
    PDFPanRecognizer& scrollRecognizer() { return *scrollPan_; }
    PDFPinchRecognizer& pinchRecognizer() { return *pinch_; }
    PDFTapRecognizer& linkTapRecognizer() { return *linkTap_; }
    PDFTapRecognizer& wordDoubleTapRecognizer() { return *wordDoubleTap_; }
    PDFTapRecognizer& zoomDoubleTapRecognizer() { return *zoomDoubleTap_; }
    PDFTapRecognizer& secondaryClickRecognizer() { return *secondaryClick_; }

    // Selection ------------------------------------------------------------------------------------------------------
    const std::optional<platform::PDFSelection>& currentSelection() const { return selection_; }
    // Emits selectionChanged; an empty selection counts as none.
    virtual void setCurrentSelection(std::optional<platform::PDFSelection> selection);
    // The selection's colour; none: the palette's highlight at 30 %.
    void setCurrentSelectionColor(std::optional<QColor> color);
    Q_INVOKABLE void clearSelection();
    const std::vector<PDFPaneHighlight>& highlightedSelections() const { return highlights_; }
    void setHighlightedSelections(std::vector<PDFPaneHighlight> highlights);
    bool hasSelection() const { return selection_.has_value(); }
    QString selectedText() const;
    // Puts the selected text on the clipboard.
    Q_INVOKABLE virtual void copy();

    // Overlays -------------------------------------------------------------------------------------------------------
    // The provider is not owned; it must outlive the pane or be cleared first.
    void setOverlayProvider(PDFPageOverlayProvider* provider);
    PDFPageOverlayProvider* overlayProvider() const { return overlayProvider_; }
    // Every shown host is told it ends, and every shown page is asked again.
    Q_INVOKABLE void reloadOverlays();
    // Items in view space over the pages and their hosts, ordered by z.
    QQuickItem* floatingLayer() const { return floatingLayer_; }
    // The host on show over a page, if any.
    QQuickItem* overlayHost(int pageIndex) const;

    // Rendering ------------------------------------------------------------------------------------------------------
    RenderStats renderStats() const;
    void resetRenderStats();
    // Every shown page has all its tiles at the settled scale and no work waits or runs.
    bool isRenderingSettled() const;
    // Blocks until the render workers have nothing waiting or running, or the bound passes. For benchmarks and tests.
    bool waitForRenderWork(std::chrono::milliseconds bound);
    // What the last polished frame shows.
    const PDFPaneScene& scene() const { return scene_; }
    const std::shared_ptr<PDFTileCache>& tileCache() const { return tileCache_; }

signals:
    void sourceChanged();
    void documentChanged();
    void currentPageChanged(int pageIndex);
    void visiblePagesChanged();
    void scaleChanged();
    void selectionChanged();
    void contentOffsetChanged();
    void boundsChanged();
    void layoutChanged();
    void appearanceChanged();
    void pageInteractionEnabledChanged();
    void contextMenuAttachedChanged();
    // A secondary click on the pages, in pane points, once contextMenuAttached is set.
    void contextMenuRequested(QPointF point);

protected:
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void releaseResources() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent* event) override;
    void touchUngrabEvent() override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    // A secondary click on the pages: the attached context menu when there is one, else the word under it.
    virtual void secondaryClickAt(Point viewPoint);

private:
    class GestureDelegate;
    struct PageState {
        int completeScaleKey = 0;  // the scale whose tiles the page last showed in full
    };
    struct ShownOverlay {
        QPointer<QQuickItem> host;
        QPointer<QQuickItem> container;
    };

    // Document and viewport (PDFPaneItem.cpp).
    void install();
    void relayOut();
    void apply(const PDFViewportChange& change);
    void requestFrame();
    void installPerform();
    PDFPaneLayout makeLayout() const;

    // Rendering (PDFPaneItem+Rendering.cpp).
    void buildScene();
    void workFinished();
    int settledScaleKey() const { return renderScaleKey_; }
    PDFPageDrawRequest drawRequest(int pageIndex, const Rect& displayRect, double scale) const;
    void addOverlayRects(PDFPaneScene::Page& page, const PDFMarkLayer::Snapshot& marks) const;

    // Input (PDFPaneItem+Input.cpp).
    void installRecognizers();
    void handlePointer(const PDFPointerEvent& event);
    void scheduleArenaDeadline();
    void followTapAt(Point viewPoint);
    void toggleZoomAt(Point viewPoint);
    // Scrolls while a drag selects past the edges; whether it did.
    bool advanceAutoScroll(TimePoint now);

    // Selection and links (PDFPaneItem+Selection.cpp).
    std::optional<platform::PDFSelection> selectionBetween(const PDFPagePoint& from, const PDFPagePoint& to) const;
    void selectTo(Point viewPoint);
    void selectWordAt(Point viewPoint);
    std::optional<platform::PDFLink> linkAt(Point viewPoint) const;
    const std::vector<platform::PDFLink>& links(int pageIndex) const;
    void follow(const platform::PDFLink& link);

    // Overlays (PDFPaneItem+Overlays.cpp).
    void syncOverlays();
    void endOverlay(int pageIndex);
    void endAllOverlays();
    void placeOverlays();

    // Document.
    QUrl source_;
    QString errorString_;
    std::optional<platform::PDFDocument> document_;
    std::vector<platform::PDFPageGeometry> geometries_;
    std::uint64_t generation_ = 0;
    std::shared_ptr<PDFMarkLayer> markLayer_;
    PDFMarkLayer::ObserverID markObserver_ = 0;
    mutable std::map<int, std::vector<platform::PDFLink>> links_;

    // Layout and viewport.
    PDFPaneViewport viewport_;
    DisplayMode displayMode_ = DisplayMode::SinglePageContinuous;
    DisplayDirection displayDirection_ = DisplayDirection::Vertical;
    PDFPageBreakMargins margins_{4.75, 4, 4.75, 4};
    std::optional<int> reportedPage_;
    struct Push {
        TimePoint start;
        Duration duration;
        double distance = 0;
        CubicBezierTiming timing = CubicBezierTiming::linear();
    };
    std::optional<Push> push_;
    double pushShift_ = 0;
    // Moves the push on to `now`; whether it still runs.
    bool advancePush(TimePoint now);

    // Appearance.
    QColor backgroundColor_ = QColor::fromRgbF(0.96f, 0.94f, 0.90f);
    QColor pageColor_ = Qt::white;
    bool pageShadowsVisible_ = true;
    bool darkPages_ = false;

    // Rendering.
    std::shared_ptr<PDFTileCache> tileCache_;
    std::shared_ptr<PDFLightTileSource> lightSource_;
    std::shared_ptr<PDFPageRenderSource> renderSource_;
    std::shared_ptr<PDFPageFallbackImages> fallbackImages_;
    std::unique_ptr<PDFRenderScheduler> scheduler_;
    std::atomic<bool> refreshPosted_{false};
    int renderScaleKey_ = 100;
    std::map<int, PageState> pageStates_;
    std::set<int> shownPages_;  // the pages of the last frame
    bool lastFrameComplete_ = false;
    PDFPaneScene scene_;
    RenderStats stats_;
    std::uint64_t tilesDrawnBase_ = 0;
    std::uint64_t overlayRevision_ = 0;  // selection and highlight changes

    // Input.
    PDFGestureArena arena_;
    std::shared_ptr<GestureDelegate> delegate_;  // shared: its type is complete only where the recognisers are made
    PDFPanRecognizer* selectionPan_ = nullptr;
    PDFPanRecognizer* scrollPan_ = nullptr;
    PDFPinchRecognizer* pinch_ = nullptr;
    PDFTapRecognizer* linkTap_ = nullptr;
    PDFTapRecognizer* wordDoubleTap_ = nullptr;
    PDFTapRecognizer* zoomDoubleTap_ = nullptr;
    PDFTapRecognizer* secondaryClick_ = nullptr;
    QTimer arenaTimer_;
    std::uint64_t nextPointerID_ = 1;
    std::uint64_t mousePointerID_ = 0;
    std::map<int, std::uint64_t> touchPointerIDs_;
    std::uint64_t zoomGestureID_ = 0;
    bool pageInteractionEnabled_ = true;
    bool contextMenuAttached_ = false;
    double pinchBaseScale_ = 1;
    std::optional<PDFPagePoint> selectionAnchor_;
    std::optional<Point> selectionPointer_;  // while a drag selects, in pane points
    std::optional<TimePoint> lastAutoScroll_;
    std::optional<std::pair<TimePoint, Point>> lastPrimaryTap_;

    // Selection, with its rectangles and those of the highlights (page display space) by page.
    struct SelectionRect {
        QRectF rect;
        QColor color;
    };
    void refreshSelectionRects();
    std::map<int, std::vector<SelectionRect>> selectionRects_;
    std::optional<platform::PDFSelection> selection_;
    std::optional<QColor> selectionColor_;
    std::vector<PDFPaneHighlight> highlights_;

    // Overlays.
    PDFPageOverlayProvider* overlayProvider_ = nullptr;
    std::map<int, ShownOverlay> overlays_;
    QQuickItem* overlayLayer_ = nullptr;
    QQuickItem* floatingLayer_ = nullptr;
};

}  // namespace quillar

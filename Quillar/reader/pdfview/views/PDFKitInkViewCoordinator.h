#pragma once
// The one long-lived object behind a PDF pane: made once per pane, given the pane's inputs on every update, and
// the owner of everything that happens on the pages. Held by shared_ptr; every block it schedules holds it weakly,
// holds the view by QPointer and captures the identity of the installed paper, and does nothing once either is gone
// or another paper has been installed. Main thread only.
#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QMetaObject>
#include <QPointer>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/ink/Drawing.h"
#include "Platform/ink/Tool.h"
#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdf/PDFSelection.h"
#include "Platform/pdf/PDFTextMatch.h"
#include "Quillar/annotations/AnnotationHideOptions.h"
#include "Quillar/annotations/AnnotationKind.h"
#include "Quillar/annotations/AnnotationPosition.h"
#include "Quillar/annotations/TextAnnotation.h"
#include "Quillar/annotations/TextAnnotationRGBColor.h"
#include "Quillar/citations/CitationHoverTarget.h"
#include "Quillar/citations/QuotedPassage.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/foundation/interface/GestureState.h"
#include "Quillar/foundation/preferences/QuillarPenColor.h"
#include "Quillar/foundation/preferences/QuillarPenKind.h"
#include "Quillar/foundation/preferences/QuillarPenWidth.h"
#include "Quillar/ink/pencil/PencilHoverStyle.h"
#include "Quillar/notes/NoteSource.h"
#include "Quillar/ocr/PDFOCRTextLayerCache.h"
#include "Quillar/reader/overlays/InkRendering.h"
#include "Quillar/reader/overlays/RectHighlightHandle.h"
#include "Quillar/reader/overlays/RectRubberBand.h"
#include "Quillar/reader/overlays/views/PageTranslationLayers.h"
#include "Quillar/reader/pdfpane/marks/PDFMark.h"
#include "Quillar/reader/pdfpane/menu/PDFPaneMenu.h"
#include "Quillar/reader/pdfpane/views/PDFPageOverlayProvider.h"
#include "Quillar/reader/contextmenu/ReaderContextMenuItem.h"
#include "Quillar/reader/pdfview/citations/CitationMentionHit.h"
#include "Quillar/reader/pdfview/ink/InkStrokeSearch.h"
#include "Quillar/reader/pdfview/find/PDFTextHit.h"
#include "Quillar/reader/pdfview/PDFPageLayout.h"
#include "Quillar/reader/pdfview/ReaderPageTap.h"
#include "Quillar/reader/pdfview/TextCaptureOutcome.h"
#include "Quillar/reader/pdfview/ThemeSendSurface.h"
#include "Quillar/reader/pdfview/views/PDFKitInkView.h"
#include "Quillar/reader/softdark/layout/PDFPageTurnDirection.h"
#include "Quillar/reader/softdark/layout/PendingPageTurn.h"
#include "Quillar/themes/ThemeCaptureOutcome.h"
#include "Quillar/translation/TranslationSelectionSource.h"

namespace quillar {

class DashedRoundedFrame;
class FreeTextLabel;
class CitationUnderlineView;
class InkSearchOutline;
class OCRSearchHitView;
class KeyCommandCenter;
class PDFGestureDelegate;
class PDFGestureRecognizer;
class PDFPageTurnHost;
class PDFPageTurns;
class PDFPanRecognizer;
class PDFPaneItem;
class PDFPaneMenu;
class PDFTapRecognizer;
class PDFZoomSnapshotOverlay;
class PageInkCanvasView;
class PageInkDocument;
class PageOverlayHost;
class RectHighlightActionBar;
class RectHighlightEditOverlay;
class SoftDarkAwarePDFView;
class SoftDarkDocumentDelegate;
class SoftDarkLayoutProbe;
class SoftDarkPDFDocument;
class SoftDarkPrewarmer;
class SoftDarkRefineRefresher;
class SoftDarkTransitionCover;
class StickyGlyphView;

class PDFKitInkView::Coordinator : public std::enable_shared_from_this<Coordinator>, public PDFPageOverlayProvider {
public:
    // What a scheduled block runs with: the coordinator and the view it serves.
    using Block = std::function<void(Coordinator&, PDFPaneItem&)>;

    struct ScrollActivityThrottle {
        double interval = 0.08;
        double lastReport = 0;
    };
    struct StickyListMemo {
        const void* document = nullptr;
        std::uint64_t revision = 0;
        std::vector<TextAnnotation> stickies;
    };

    Coordinator() = default;
    // Ends the view's observations and calls off the pending zoom and translation work; blocks still queued find
    // the coordinator gone.
    ~Coordinator() override;
    Coordinator(const Coordinator&) = delete;
    Coordinator& operator=(const Coordinator&) = delete;

    // ---- inputs the view copies in (written only by the view)
    std::function<void(int)> onUserPageChange;
    std::shared_ptr<PDFPaneInkDocument> inkDocument;
    std::shared_ptr<PDFPaneAnnotationDocument> annotationDocument;
    bool inkEnabled = false;
    bool annotationsHidden = false;
    AnnotationHideOptions annotationHideOptions = AnnotationHideOptions::all();
    bool acceptsInkInput = false;
    QuillarPenColor penColor = QuillarPenColor::red;
    QuillarPenWidth penWidth = QuillarPenWidth::medium;
    QuillarPenKind penKind = QuillarPenKind::pen;
    bool eraserEnabled = false;
    bool lassoEnabled = false;
    std::function<void(TextCaptureOutcome)> onHighlightCaptured;
    std::function<void(const QVariant&)> onSendToTheme;
    std::function<void(bool)> onSelectionPresence;
    bool stickyPlacementEnabled = false;
    std::function<void(int, Point)> onStickyPlace;
    bool rectHighlightEnabled = false;
    std::function<void(int, Rect)> onRectHighlight;
    bool imageAnnotationEnabled = false;
    bool highlightPenArmed = false;
    std::function<void(TextCaptureOutcome)> onHighlightPenCapture;
    std::function<void()> onScrollActivity;
    std::function<void(const std::string&)> onTranslateText;
    AnnotationKind textCaptureKind = AnnotationKind::highlight;
    TextAnnotationRGBColor annotationColor{255, 230, 0};
    std::shared_ptr<PDFPaneTranslationOverlay> translationOverlay;
    std::shared_ptr<ReaderPaneTranslationHooks> translationHooks;
    std::string debugPaneLabel = "pane";
    std::function<void(const std::vector<std::string>&)> onExternalAnnotationDelete;
    std::function<void(const std::string&)> onStickyTap;
    std::function<void(const std::string&)> onAnnotationComment;
    std::function<void(const std::string&)> onFreeTextEdit;
    std::function<void(const std::string&)> onPinFigure;
    std::shared_ptr<PDFPaneReferenceResolver> resolveReferenceCitation;
    std::shared_ptr<PDFPaneLibraryOpener> onOpenLibraryDocument;
    std::function<void(const std::string&)> onSearchLibrary;
    std::function<void(ReaderPageTap)> onPageTap;

    // ---- the installed view and document
    QPointer<PDFPaneItem> pdfView;
    int desiredPageIndex = 0;
    std::int64_t installedDataCount = -1;
    std::string installedIdentity;
    PDFPageLayout installedLayout;
    QByteArray documentData;
    bool acceptsPageIndexWrites = false;
    bool isProgrammaticNavigation = false;

    // ---- observation of the view and scheduled work
    QMetaObject::Connection observer;
    QMetaObject::Connection scaleObserver;
    QMetaObject::Connection visiblePagesObserver;
    QMetaObject::Connection selectionObserver;
    QMetaObject::Connection scrollObservation;
    QPointer<QObject> observedScrollView;
    ScrollActivityThrottle scrollActivityThrottle;
    double lastScrollMotion = 0;
    std::shared_ptr<ScheduledWork> zoomRefineWork;
    std::shared_ptr<ScheduledWork> zoomPrebakeWork;
    std::shared_ptr<ScheduledWork> translationScaleWork;
    std::shared_ptr<ScheduledWork> inkRenderScaleWork;
    PDFPanRecognizer* spreadPan = nullptr;  // in the view's gesture arena

    // ---- the soft-dark document on show and the owner of its backing file, if it has one
    std::shared_ptr<SoftDarkPDFDocument> softDarkDocument;
    std::shared_ptr<SoftDarkDocumentDelegate> softDarkDelegate;

    // ---- what the updates compare with (ink drawings and translation layers last put on the pages)
    std::uint64_t lastInkRevision = 0;
    std::uint64_t lastInkHistoryRevision = 0;
    bool translationDarkened = false;

    // ---- text annotations on the pages
    std::uint64_t lastAnnotationRevision = 0;
    bool isInitialAnnotationRenderPending = false;
    bool isAnnotationRenderScheduled = false;
    std::map<std::string, int> lastRenderedQuadCounts;
    double lastExternalDeleteReconcile = 0;
    bool hasPendingReconcileRetry = false;
    std::optional<StickyListMemo> stickyListMemo;
    std::set<std::string> pendingDeletedAnnotationIDs;
    QPointer<QQuickItem> freeTextDragPreview;  // the floating label of a free-text drag

    // ---- tokens and reports
    std::uint64_t lastReconcileToken = 0;
    std::uint64_t lastHighlightCaptureToken = 0;
    std::uint64_t lastSendToThemeToken = 0;
    std::uint64_t lastRevealToken = 0;
    std::uint64_t lastSearchFocusToken = 0;
    std::uint64_t lastClearSearchToken = 0;
    bool reportedSelectionPresence = false;

    // ---- scheduling
    // Runs the block after the delay while this coordinator, its view and its installed paper remain.
    std::shared_ptr<ScheduledWork> after(Duration delay, Block block);
    // Runs the block on the next main-queue turn under the same conditions.
    void nextTurn(Block block);

    // ---- shared answers
    // Whether page overlays are wanted for ink: ink mode on in a pane that takes ink, or ink on some page.
    bool wantsInkOverlays() const;
    // The tool the page canvases draw with: the highlight pen, else the lasso, else the eraser, else the pen.
    platform::ink::Tool currentInkTool() const;
    // The "pdf-pane" diagnostics lines of the view two seconds after it was made.
    void logInstallSnapshot();
    std::vector<std::string> installSnapshotLines() const;

    // ---- page layout and page turns (PDFKitInkView+Layout.cpp)
    // The layout's display mode, direction, margins, scale limit and autoScales on the view.
    virtual void applyPDFPageLayout(PDFPaneItem& view, PDFPageLayout layout);
    // The spread pan (a one-touch pan in the view's gesture arena), once per coordinator.
    virtual void installSpreadPan();
    // The installed layout again after a document install; on the next turn the smallest scale is kept at the fit.
    virtual void reapplyPageLayout();
    // On a change of the layout: clears the selection, applies it and goes to the page as a programmatic move.
    virtual void applyLayoutIfChanged(PDFScrollDirection direction, int pagesPerScreen, int pageIndex);
    // The pages are not zoomed in beyond the fit (never in the vertical layout).
    virtual bool isAtFitScale() const;
    // A page tap at x in the view: whether the edge zones took it (paged layout only).
    virtual bool handleEdgeTap(double x);
    // Turns to the neighbouring spread; whether a turn started.
    virtual bool turnPage(PDFPageTurnDirection turn);
    // The turn under way (until 0.5 s after it began or the reader moves away from its page).
    std::optional<PendingPageTurn> pendingTurn() const;
    void dropPendingTurn();
    PDFPageTurns& pageTurns();

    // ---- soft-dark state of the view (PDFKitInkView+SoftDark.cpp)
    virtual void setSoftDarkEnabled(bool enabled);
    virtual void noteSelectionPresence(bool present);
    virtual void noteDocumentInstalled();
    // The view's paper and its marks' look follow the switch as seen on this thread.
    virtual void applySoftDarkAppearance();
    // Whether pages are drawn dark on this thread now.
    virtual bool softDarkEnabledHere() const;

    // ---- observation of the view and page navigation (PDFKitInkView+Observation.cpp)
    virtual void observePDFView();
    virtual void observeScrollViewSoon();
    void observeScrollView();
    // Shows a page (clamped into the document); a programmatic move is not reported as the user's for 0.2 s.
    virtual void goToPage(int pageIndex, bool programmatic);
    virtual void refreshVisiblePageOverlays();
    void reportUserPageChange(int pageIndex);
    // Tells the reader of scrolling, at most once per scrollActivityThrottle.interval; calls in between are dropped.
    void noteScrollActivity();
    void scheduleZoomRebake();
    void scheduleTranslationRescale();
    // The handlers of the view's signals.
    void selectionDidChange();
    void pageDidChange();
    void visiblePagesDidChange();
    void scaleDidChange();
    void scrollDidMove();

    // ---- soft-dark rendering (PDFKitInkViewCoordinator+SoftDarkModels.cpp): the opening page, the transition
    // cover, the prewarmer, the refine refresher, the layout probe and the zoom snapshot overlay. The models are made
    // on first use and live as long as the coordinator.
    std::shared_ptr<SoftDarkPrewarmer> softDarkPrewarmer;
    SoftDarkTransitionCover& softDarkTransitionCover();
    SoftDarkRefineRefresher& softDarkRefineRefresher();
    SoftDarkLayoutProbe& softDarkLayoutProbe();
    PDFZoomSnapshotOverlay& zoomOverlay();
    // The pane has no system appearance of its own to pin: nothing to do.
    virtual void forceLightInterfaceStyle();
    // Before the cover's show at an install: the opening timings, and the page overlays installed once it hides.
    virtual void prepareOpeningCover();
    virtual void bakeOpeningPage(int pageIndex);
    virtual void showTransitionCover();
    virtual void hideTransitionCover(bool animated);
    virtual void kickSoftDarkPrewarmer(Duration delay);
    virtual void attachZoomOverlay(bool active);
    virtual void makeSoftDarkPrewarmer();
    virtual void attachSoftDarkRefineRefresher();
    virtual void attachTransitionCoverView();
    virtual void observeLayoutChurn();
    // "p<index>=bake|proxy|none" of the visible dark pages.
    virtual std::vector<std::string> softDarkPageStates() const;

    // ---- page overlays and ink canvases (PDFKitInkView+InkCanvases.cpp), the canvases' input state
    //      (PDFKitInkView+InkInput.cpp), ink commits (PDFKitInkView+InkCommit.cpp) and the ink document's pushes
    //      (PDFKitInkView+InkSink.cpp)
    // Whether the pages take ink input, show ink, and need a canvas (input on, or ink on some page).
    struct InkState {
        bool inputOn = false;
        bool shown = false;
        bool needsCanvas = false;
    };
    // Every page's host, made once and kept (a child object of the view) until the overlays are torn down.
    std::map<int, QPointer<PageOverlayHost>> overlayHostByPageIndex;
    // The canvases made so far, by page index; each lives in its page's host.
    std::map<int, QPointer<PageInkCanvasView>> canvasByPageIndex;
    // While set, drawing changes the canvases report are the coordinator's own assignments. Every assignment raises
    // the generation; the flag goes down on a later main-queue turn only for the latest one.
    bool isApplyingProgrammatically = false;
    std::uint64_t programmaticDrawingGeneration = 0;
    bool isOverlayInstallPending = false;
    bool didForceOverlayLayout = false;  // the input-state pass asked for the overlays once for this document
    // The pages whose translation layers were painted last; none while no translation is shown.
    std::optional<std::set<int>> lastTranslationPaintPages;
    std::shared_ptr<PageTranslationLayers::Crops> translationCropsIfLoaded;
    // The ink document this coordinator is a canvas sink of.
    QPointer<PageInkDocument> inkSinkDocument;

    InkState inkState() const;
    // The page ink document behind inkDocument, none when the pane only reads counts.
    PageInkDocument* pageInkDocument() const;
    // Up to 3× a page's canvas renders the whole page at the zoom; beyond, the visible part with a 30 % margin,
    // kept while the visible part stays 8 % inside it; 3× over the whole page when nothing of it shows.
    InkRendering inkRendering(PageOverlayHost& host) const;
    void installPageOverlays();
    PageInkCanvasView& installInkCanvas(PageOverlayHost& host, int pageIndex, bool inputOn, bool inkShown);
    // The ink document's drawing of the canvas's page, put on it as the coordinator's own (its undo emptied).
    void assignPageDrawing(PageInkCanvasView& canvas);
    void scheduleProgrammaticDrawingEnd();
    // Tool, drawing policy, input and visibility of a canvas as the state says.
    void configureCanvas(PageInkCanvasView& canvas, const InkState& state);
    void scheduleInkRenderRefresh(Duration delay);
    void refreshInkRenderings();
    void refreshZoomedInkWindows();
    void dropStaleInkWindows();
    // The visible pages with one more on each side, inside the document.
    std::set<int> nearVisiblePageIndices() const;
    void refreshTranslationLayersIfPagesChanged();
    // The host's translation layer with the page's items, made or removed as the page has items or none.
    void refreshTranslationLayer(PageOverlayHost& host, int pageIndex, double pageHeight);
    std::shared_ptr<PageTranslationLayers::Crops> translationCrops();
    // The pencil trace's input observer and the pencil hover ring of a new canvas.
    virtual void attachPencilTraceRecognizer(PageInkCanvasView& canvas);
    virtual void attachPencilHoverRing(PageOverlayHost& host, PageInkCanvasView& canvas);
    // The hover ring's look: none unless ink input is on and the lasso off, else that of the current tool.
    std::optional<PencilHoverStyle> hoverPreviewStyle() const;
    // The view's scrolling (and the spread pan) wait for the canvas's drawing; once per canvas.
    void prioritiseCanvasDrawing(PageInkCanvasView& canvas);
    // A canvas reported a new drawing: the user's edits become page ink (or go to the armed highlight pen).
    void handleCanvasDrawingChange(PageInkCanvasView& canvas);
    void traceAddedStroke(PageInkCanvasView& canvas, std::size_t previousCount);
    // The page's new drawing into the ink document's caches now, its recording on the main queue after.
    void commitPageDrawing(int pageIndex, const platform::ink::Drawing& drawing, std::optional<const void*> origin);
    static void recordInkStrokeUsage(const std::string& fileId);
    // Strokes drawn while the highlight pen is armed: text capture takes them.
    virtual void handleHighlightPenStrokes(PageInkCanvasView& canvas);
    void applySinkDrawing(int pageIndex, const platform::ink::Drawing& drawing);
    void reloadCanvasDrawings();

    virtual void forgetPageOverlays();
    virtual void installPageOverlaysIfNeeded();
    virtual void scheduleOverlayInstall();
    virtual void refreshTranslationLayers();
    virtual void uninstallPageOverlays();
    virtual void refreshIdleCanvasDrawings();
    virtual void dropTranslationCrops();
    QQuickItem* overlayForPage(int pageIndex) override;
    void willEndDisplaying(QQuickItem* host, int pageIndex) override;
    virtual void bindInkSink();
    // The ink document's revisions moved: every canvas shows its page's cached drawing again.
    virtual void applyCachedInkDrawings();
    virtual void applyInkInputState();
    // Ink renderings of zoomed pages: stale ones dropped and a refresh in 0.25 s after a zoom; re-windowed on scroll.
    virtual void scheduleInkRenderingRefresh();
    virtual void rewindowZoomedInkRenderings();

    // ---- operations several features call (each built in its feature file)
    // Built in PDFKitInkView+InkCanvases.cpp: translation layers redrawn when the pages near the visible ones move.
    virtual void refreshTranslationLayersIfNearVisibleChanged();
    // Taps, gestures and their switches (PDFKitInkView+PageTaps.cpp).
    virtual void installPageTap();
    virtual void installPageGestures();
    virtual void applyGestureSwitches();
    // Citation underlines and hover cards; the citation overlay and the OCR hit views placed again.
    virtual void refreshCitationOverlay();
    virtual void dropCitationStructure(const std::string& identity);
    virtual void attachCitationHover(const std::shared_ptr<PDFPaneCitationHover>& hover);
    // Text annotations on the pages.
    virtual void scheduleAnnotationRender(const std::string& identity, Duration delay);
    virtual void requestAnnotationRender();
    virtual void reconcileExternalDeletes();
    // The throttled check for annotations deleted outside the app.
    virtual void checkExternalDeletionsThrottled();

    // ---- page taps, the annotation edit menu, gesture arbitration and copy with page (PDFKitInkView+PageTaps.cpp,
    //      +AnnotationMenu.cpp, +GestureDelegate.cpp, +CopyWithPage.cpp)
    struct InkMenuTarget {
        int pageIndex = 0;
        std::vector<int> strokeIndices;
    };
    static constexpr const char* annotationMenuIdentifier = "lexomir.annotation";
    static constexpr const char* inkStrokeMenuIdentifier = "lexomir.ink.stroke";
    PDFTapRecognizer* pageTap = nullptr;  // in the view's gesture arena, as every recogniser below
    PDFTapRecognizer* annotationMenuTap = nullptr;
    // The recognisers of later features, null until they install them; the arbitration answers for all of them.
    PDFGestureRecognizer* citationMentionTap = nullptr;
    PDFGestureRecognizer* stickyPlaceTap = nullptr;
    PDFGestureRecognizer* stickyEditTap = nullptr;
    PDFGestureRecognizer* stickyDragPan = nullptr;
    PDFGestureRecognizer* rectHighlightPress = nullptr;
    PDFGestureRecognizer* rectHighlightDismissTap = nullptr;
    PDFGestureRecognizer* rectHighlightEditPan = nullptr;
    PDFGestureRecognizer* inkStrokeLongPress = nullptr;
    bool pageTapBeganOnSelection = false;
    bool pageTapStopsScroll = false;
    std::optional<std::string> menuTargetAnnotationID;
    std::optional<InkMenuTarget> inkMenuTarget;
    std::set<const PDFGestureRecognizer*> suppressedNativeTaps;
    std::optional<std::string> selectedRectHighlightID;
    // The coordinator's answers to the view's gesture arena, the delegate of every recogniser above. It holds the
    // coordinator weakly; a recogniser keeps it alive by holding the shared one (in its state handler).
    PDFGestureDelegate& gestureDelegate();
    std::shared_ptr<PDFGestureDelegate> sharedGestureDelegate();
    // Recogniser of the annotation menu and the menu's presenter; the view's own taps then wait for it.
    virtual void installAnnotationMenu();
    // The view's own single and multiple taps wait for the annotation menu and citation taps to fail (once each).
    void deferNativeTaps();
    // Whether the view's own tap (which follows links and otherwise clears the selection) must leave a tap at the
    // point alone: one on the selection, or one during which a selection appeared, that is not on a link.
    bool nativeTapKeepsSelection(QPointF viewPoint) const;
    void handlePageTap(PDFGestureRecognizer& recognizer);
    void handleAnnotationMenuTap(PDFGestureRecognizer& recognizer);
    // Whether the view has a selection and whether the pages move now, as the page tap takes a touch.
    void recordPageTapFlags();
    // The text annotation under a view point (nearest page), the smallest on overlaps.
    std::optional<std::string> annotationHit(QPointF viewPoint) const;
    // The point lies within 22 points of a line of the selection (of the whole selection over several pages).
    bool selectionContainsPoint(const platform::PDFSelection& selection, QPointF viewPoint) const;
    // A link or form field of the page exactly under the point holds it.
    bool isLinkAnnotation(QPointF viewPoint) const;
    // Marks the ids deleted here at once (hits and renders leave them out) and asks the pane to delete them.
    void deleteAnnotations(const std::vector<std::string>& ids);
    void setAnnotationColor(const std::string& id, TextAnnotationQuillarInkColor color);
    void rotateAnnotation(const std::string& id, double degrees);
    void setAnnotationRotation(const std::string& id, double degrees);
    // The annotation's edit menu (none without a live annotation of that id); the ink strokes' menu of inkMenuTarget.
    std::optional<PDFPaneMenu> annotationMenu(const std::string& id);
    std::optional<PDFPaneMenu> inkStrokeMenu();
    // Opens the menu at a view point over the view; its dismissal clears the menu's target.
    bool showAnnotationMenu(const std::string& id, QPointF viewPoint);
    bool showInkStrokeMenu(QPointF viewPoint);
    void copyAnnotationWithPage(const std::string& id);
    void copyAnnotationWithCitation(const std::string& id);
    // The view's copy hooks: the selection with its page reference, as a passage, and the selection menu's entries.
    void installCopyHooks(SoftDarkAwarePDFView& view);
    std::optional<std::string> selectionTextWithPage(const PDFPaneItem& view) const;
    std::optional<QuotedPassage> quotedPassageForSelection(const SoftDarkAwarePDFView& view) const;
    // What later features find under a point: nothing until they arrive.
    virtual bool citationMentionAt(QPointF viewPoint) const;
    virtual bool stickyNoteAt(QPointF viewPoint) const;
    virtual bool freeTextAt(QPointF viewPoint) const;
    virtual bool rectHighlightAt(QPointF viewPoint) const;
    virtual bool rectEditHandleAt(QPointF viewPoint) const;
    virtual bool isPointInRectActionBar(QPointF viewPoint) const;
    virtual bool isRectHighlightAnnotation(const std::string& id) const;
    virtual void refreshRectEditOverlay();
    virtual void sendAnnotationToTheme(const std::string& id);
    virtual void deleteInkStrokes(const std::vector<int>& strokeIndices, int pageIndex);
    virtual void clearInkPage(int pageIndex);

    // ---- free-text labels, sticky notes and area highlights over the pages (PDFKitInkView+FreeTextOverlays.cpp,
    //      +StickyGestures.cpp, +RectHighlight.cpp). Their items float in the view's floatingLayer.
    struct FreeTextHit {
        std::string id;
        int pageIndex = 0;
        Rect rect;  // page space, unrotated
    };
    struct StickyHit {
        std::string id;
        int pageIndex = 0;  // of the page nearest the touch
        Size size;          // of the glyph
    };
    std::map<std::string, QPointer<FreeTextLabel>> freeTextOverlayByID;
    std::map<std::string, QPointer<StickyGlyphView>> stickyOverlayByID;
    // A drag of a free-text box or a sticky glyph (one pan for both).
    std::optional<std::string> draggingFreeTextID;
    std::optional<std::string> draggingStickyID;
    std::optional<int> draggingPage;
    Size draggingFreeTextSize;
    double draggingFreeTextRotation = 0;
    Point freeTextGrabOffset;  // page points from the box's origin to the press
    TextAnnotationRGBColor draggingFreeTextColor{0, 0, 0};
    double draggingFreeTextFontSize = 14;
    std::string draggingFreeTextBody;
    double stickyDragDistance = 0;  // the longest translation of the drag so far
    // The selected area highlight's outline and bar, the rubber band of a new one and the state of an edit drag.
    QPointer<RectHighlightEditOverlay> rectEditOverlay;
    QPointer<RectHighlightActionBar> rectActionBar;
    QPointer<DashedRoundedFrame> rectRubberBand;
    RectRubberBand rectDrag;
    std::optional<RectHighlightHandle> rectEditHandle;
    std::optional<Rect> rectEditStartPageRect;
    std::optional<Point> rectEditStartPagePoint;
    std::optional<int> rectEditPage;
    QPointer<QObject> rectHighlightKeys;  // Delete and Backspace on the view remove the selected area highlight

    // Free text (PDFKitInkView+FreeTextOverlays.cpp).
    std::vector<TextAnnotation> liveFreeTextAnnotations() const;
    void syncFreeTextOverlays();
    std::optional<FreeTextHit> freeTextHit(QPointF viewPoint) const;
    void beginFreeTextDragPreview(const std::string& id, const Rect& pageRect, int pageIndex);
    void positionFreeTextDragPreview(int pageIndex, const Rect& pageRect, double rotation);
    // Ends a drag; commits the move when it ended normally after at least 6 points.
    void endFreeTextDrag(GestureState state, QPointF location);
    // Places a label by a page rectangle, font size and rotation; false (and hidden) when degenerate.
    bool placeFreeTextLabel(FreeTextLabel& label, int pageIndex, const Rect& pageRect, double fontSize,
                            double rotation) const;

    // Sticky notes and the installation of the page gestures (PDFKitInkView+StickyGestures.cpp).
    void installStickyGestures();
    void attachPointerContextMenu();
    std::optional<PDFPaneMenu> pointerContextMenu(QPointF viewPoint);
    void handleStickyPlaceTap(PDFGestureRecognizer& recognizer);
    void handleStickyEditTap(PDFGestureRecognizer& recognizer);
    void handleStickyDrag(PDFGestureRecognizer& recognizer);
    std::optional<StickyHit> stickyHit(QPointF viewPoint) const;
    void endStickyDrag(const std::optional<std::string>& id);
    // The live annotation with the id, of any kind.
    std::optional<TextAnnotation> liveAnnotationByID(const std::string& id) const;
    void commitStickyMove(const std::string& id, int pageIndex, Point pagePoint);
    // The paper's sticky notes, filtered once per document object and revision.
    const std::vector<TextAnnotation>& stickyNotes();

    // Area highlights (PDFKitInkView+RectHighlight.cpp).
    std::optional<TextAnnotation> rectHighlightAnnotation(const std::string& id) const;
    std::vector<TextAnnotation> rectHighlightAnnotations() const;
    std::optional<std::string> rectHighlightHit(QPointF viewPoint) const;
    // The area highlight's page rectangle and page index.
    std::optional<std::pair<Rect, int>> rectHighlightPageRect(const std::string& id) const;
    Rect clampRectHighlightRect(const Rect& rect, int pageIndex) const;
    void installRectHighlightGestures();
    void handleRectHighlightPress(PDFGestureRecognizer& recognizer);
    void handleRectHighlightEdit(PDFGestureRecognizer& recognizer);
    void handleRectHighlightDismissTap(PDFGestureRecognizer& recognizer);
    void commitRectHighlight(int pageIndex, const Rect& rect);
    void placeRectEditOverlay(int pageIndex, const Rect& pageRect);
    void layoutRectActionBar(const TextAnnotation& annotation, QRectF overlayFrame);
    PDFPaneMenu rectColorMenu(const TextAnnotation& annotation);
    void deleteSelectedRectHighlight();
    void hideRenderedAnnotation(const std::string& id);
    void resetRectEdit();
    void commitRectEdit(const std::string& id, const AnnotationPosition& position);

    // ---- the render pass and the file's superseded marks (PDFKitInkView+Annotations.cpp,
    //      PDFKitInkView+EmbeddedMarks.cpp)
    // One pass: the live highlights, underlines and image areas written into the shown document's mark layer, less
    // those deleted outside the app; the file's marks they supersede hidden; the pages drawn again.
    virtual void renderAnnotations(PDFPaneItem& view);
    // Hides the file's own marks that the paper's annotations supersede: the visible pages now, the others on
    // embeddedMarksQueue(); shows again those no annotation supersedes any more.
    virtual void hideSupersededEmbeddedMarks(PDFPaneItem& view);
    // The page's annotations changed: the view draws it again.
    virtual void annotationsChanged(PDFPaneItem& view, int pageIndex);
    // The serial queue "quillar.embedded-marks", shared by every pane.
    static SerialQueue& embeddedMarksQueue();
    // On embeddedMarksQueue(): the pages in ascending order, each under the render lock, then a refresh of those that
    // changed; stops, refreshing nothing, once a newer pass has taken the bookkeeping over for another set.
    static void hideEmbeddedMarksInBackground(const std::set<int>& pages,
                                              const std::shared_ptr<SoftDarkPDFDocument>& document,
                                              const std::set<std::string>& superseded,
                                              const std::weak_ptr<Coordinator>& coordinator,
                                              const QPointer<PDFPaneItem>& view, const std::string& identity);
    // On the main queue: the changed pages drawn again, unless the pane shows another paper or document object.
    static void refreshEmbeddedMarkPages(const std::weak_ptr<Coordinator>& coordinator,
                                         const QPointer<PDFPaneItem>& view, const std::string& identity,
                                         const std::shared_ptr<SoftDarkPDFDocument>& document,
                                         const std::set<int>& changed);
    // Text capture, research themes and the translation menu.
    virtual void captureSelectionAsAnnotation();
    virtual void sendSelectionToTheme(ThemeSendSurface surface);
    virtual void reportSelectionPresence(bool present);
    virtual void revealThemeTarget(const NoteSource::Target& target);
    virtual void installTranslationMenuHandlers();
    // Find.
    virtual void showInkSearchHit(const std::string& query, int pageIndex);
    virtual void showOCRSearchHit(const std::vector<AnnotationPosition>& rects);
    virtual void focusSearchHit(const PDFTextHit& hit, const std::string& query);
    virtual void clearInkSearchHighlight();
    virtual void clearOCRSearchHits();
    // Sticky notes, free text and area highlights; syncStickyOverlays puts them back in place over the pages.
    virtual void syncStickyOverlays();
    virtual void removeStickyOverlays();
    virtual void removeFreeTextOverlays();
    virtual void clearRectHighlightSelection();

    // ---- text capture, the highlight pen, theme send and reveal, translation hooks (PDFKitInkView+TextCapture.cpp,
    //      +HighlightPen.cpp, +ThemeSend.cpp, +ThemeReveal.cpp, +TranslationHooks.cpp)
    // The positions (page space, hundredths, 1-based pages) and the cleaned quote of a selection.
    struct SelectionCapture {
        std::vector<AnnotationPosition> positions;
        std::string quote;
    };
    std::optional<SelectionCapture> selectionCapture(const platform::PDFSelection& selection,
                                                     const PDFPaneItem& view) const;
    // Decides against the marks already there (repeat: remove or recolour) and reports through `report`.
    void applyTextCapture(AnnotationKind kind, std::vector<AnnotationPosition> positions, TextAnnotationRGBColor color,
                          std::string quote, std::function<void(TextCaptureOutcome)> report);
    // Inserts one highlight or underline; `done` hears whether the document took it.
    void createMarkupAnnotation(AnnotationKind kind, std::vector<AnnotationPosition> positions,
                                TextAnnotationRGBColor color, std::string quote, std::function<void(bool)> done);
    void finishTextCapture(TextCaptureOutcome outcome);
    bool textCaptureRunning = false;
    int queuedTextCaptures = 0;
    // The recognised text of scanned pages (none: the shared cache).
    std::shared_ptr<PDFOCRTextLayerCache> ocrCache;

    static std::map<int, std::string> pageLabelsForPages(const std::vector<int>& pages,
                                                         const platform::PDFDocument& document);

    static constexpr const char* revealTintMarkName = "quillar.themeReveal";
    std::vector<PDFMark> revealTintQuads;  // the tint of the reveal on show, in line order
    std::uint64_t revealTintGeneration = 0;
    void revealThemeTarget(const NoteSource::Target& target, int attempt);
    bool isRectWellVisible(int page, const PDFPaneItem& view, const Rect& rect) const;
    void tintRevealSelection(const platform::PDFSelection& selection);
    void clearRevealTint();
    void blinkRevealTint(std::uint64_t generation, int count);
    void showRevealTint(bool shown);
    // Whether the app shows its dark appearance (the tint then takes the dark palette).
    virtual bool interfaceStyleIsDark() const;

    struct TranslationUnit {
        std::string unitID;
        int page = 0;
        bool operator==(const TranslationUnit&) const = default;
    };
    static constexpr const char* translationFromHereMenuIdentifier = "com.quillar.zozudu.translation.from_here";
    static constexpr const char* translationRetranslateMenuIdentifier = "com.quillar.zozudu.translation.retranslate";
    static constexpr const char* translationDictionaryMenuIdentifier = "com.quillar.zozudu.translation.dictionary";
    static constexpr const char* translationSelectionMenuIdentifier = "com.quillar.zozudu.translation.selection";
    KeyCommandCenter* keyCommands = nullptr;  // none: the shared centre
    KeyCommandCenter& keyCommandCenter() const;
    std::optional<TranslationUnit> translationUnit(int page, bool fromHere, Point point) const;
    std::optional<TranslationUnit> translateFromHereUnit(int page, Point point) const;
    std::optional<TranslationUnit> retranslatableUnit(int page, Point point) const;
    std::optional<TranslationUnit> selectionTranslationUnit(bool fromHere) const;
    void translateFromHere(const TranslationUnit& unit);
    void retranslate(const TranslationUnit& unit);
    bool canTranslateSelection() const;
    std::optional<TranslationSelectionSource> selectionTranslationSource() const;
    std::optional<std::string> selectionDictionaryTerm() const;
    void installTranslationMenuSteps(SoftDarkAwarePDFView& view);

    // ---- the ink stroke menu and the handwriting search outline (PDFKitInkView+InkStrokeMenu.cpp)
    struct InkStrokesHit {
        int pageIndex = 0;
        QPointer<PageInkCanvasView> canvas;
        std::vector<int> strokeIndices;
    };
    std::optional<InkStrokeSearch::CacheEntry> inkSearchCache;  // the last search, kept across clears
    QPointer<InkSearchOutline> inkSearchHighlight;               // the outline on show, in its page's host
    std::uint64_t inkSearchGeneration = 0;                       // raised by every search and clear: calls off the one before
    // The long press (touch and pencil only, 0.55 s) on handwriting that opens the ink stroke menu.
    void installInkStrokeLongPress();
    void handleInkStrokeLongPress(PDFGestureRecognizer& recognizer);
    // Opens the ink stroke menu for the strokes at a view point; whether it opened.
    bool openInkStrokeMenuAt(QPointF viewPoint);
    // The strokes within 24 points of a view point on the nearest page that has a canvas.
    std::optional<InkStrokesHit> inkStrokesHit(QPointF viewPoint) const;
    void drawInkSearchHighlight(const std::vector<Rect>& rects, int pageIndex);
    // The outline colour: the strong find tint of the current appearance.
    virtual QColor inkSearchTint() const;

    // ---- find hits on the pages (PDFKitInkView+FindHits.cpp)
    std::optional<std::vector<AnnotationPosition>> ocrSearchHitRects;  // the OCR hit framed now
    std::vector<QPointer<OCRSearchHitView>> ocrSearchHitViews;          // one per rectangle, kept for reuse
    // Places the OCR hit frames for the current zoom and scroll (hidden on pages not shown).
    void layoutOCRSearchHitViews();
    // The strong find tint and its soft fill for the current appearance.
    QColor findStrongTint() const;
    QColor findSoftTint() const;

    // ---- citation underlines and the mention preview (PDFKitInkView+CitationOverlay.cpp)
    // The paper's structure, read by the citation underlines, the hover cards and the menu; none until loaded.
    std::shared_ptr<const DocumentAST> citationAST;
    std::optional<std::string> citationASTFileId;  // whose structure citationAST is (set also when none was built)
    std::map<int, std::vector<std::pair<int, Rect>>> citationPlacementsByPage;  // mention index, page rectangle
    std::optional<std::string> citationPlacementsFileId;
    bool isBuildingCitationAST = false;
    std::map<int, QPointer<CitationUnderlineView>> citationOverlayByIndex;
    QPointer<QQuickItem> citationPreview;  // the caption popover on show
    struct CitationMentionViewHit {
        DocumentCitationMention mention;
        int index = 0;
        Rect viewRect;
    };
    // The structure of the installed paper from the cache, or one load of it under way.
    void ensureCitationStructure();
    // Off the main thread: the structure of the bytes, then applied on the main queue while the paper is installed.
    static void loadCitationStructure(QByteArray data, std::string fileId, std::weak_ptr<Coordinator> coordinator);
    void applyCitationStructure(std::optional<DocumentAST> ast, const std::string& fileId);
    virtual std::optional<DocumentAST> cachedCitationStructure(const std::string& fileId) const;
    virtual void startCitationStructureLoad();
    void removeCitationOverlays();
    void installCitationMentionTap();
    void handleCitationMentionTap(PDFGestureRecognizer& recognizer);
    // The mention under a view point (nearest page); the smallest on overlaps.
    std::optional<CitationMentionViewHit> tappedCitationMention(QPointF viewPoint) const;
    void presentCitationPreview(const DocumentCitationMention& mention, const Rect& viewRect);
    // Scrolls the target's top to 55 % down the view, held inside the content; tells the reader the page next turn.
    static void jumpToCitedBlock(const std::weak_ptr<Coordinator>& coordinator,
                                 const std::optional<std::pair<int, Rect>>& target);

    // A popover over the pane pointing at a view rectangle (arrow up or down), with the QML content given; none
    // without a QML engine for the view. It replaces the citation popover on show.
    QQuickItem* presentPanePopover(const QString& contentURL, const QVariantMap& contentProperties,
                                   const Rect& viewRect, double width, double height);
    static constexpr double captionPreviewWidth = 300;
    static constexpr double captionPreviewMinHeight = 64;
    static constexpr double captionPreviewMaxHeight = 260;

    // ---- citation hover cards (PDFKitInkView+CitationHover.cpp)
    // The reference mention under a view point (the page under it, not the nearest), 2 points of slack, the
    // smallest on overlaps; its key is "<identity>#<page>:<mention index>".
    std::optional<CitationHoverTarget> citationMentionHit(QPointF viewPoint) const;
    // No card while a tool is armed, an area highlight is selected, a citation popover is shown or text is selected.
    bool allowsCitationHover() const;

    // ---- the reference card (PDFKitInkView+ReferencePreview.cpp)
    void presentReferenceCitationPreview(const DocumentCitationMention& mention, const Rect& viewRect);
    void dismissCitationPreview();
    static constexpr double referencePreviewWidth = 320;
    static constexpr double referencePreviewHeight = 260;

    // ---- the pointer context menu of the pages (PDFKitInkView+ContextMenu.cpp)
    // What one menu captured when it was built; its entries run with it.
    struct ContextMenuContext {
        QPointer<PDFPaneItem> view;
        std::weak_ptr<Coordinator> coordinator;
        std::optional<std::string> figureCaptionBlockID;
        std::optional<int> pageIndex;
        Point pagePoint;
        QPointF viewPoint;
        std::optional<ParagraphBlockHit> paragraph;
        std::optional<TranslationUnit> fromHereUnit;
        std::optional<TranslationUnit> retranslateUnit;
        std::optional<std::string> selectedText;
        std::optional<std::string> dictionaryTerm;
    };
    // Runs a chosen entry; nothing once the view is gone, and entries that need the coordinator nothing without it.
    static void performContextMenuItem(ReaderContextMenuItem item, const ContextMenuContext& context);
    // The selection has text and one of its lines, grown by 2 points in the view, holds the point.
    bool selectionLineContainsPoint(const PDFPaneItem& view, QPointF viewPoint) const;
    std::optional<ParagraphBlockHit> paragraphBlockAt(int pageIndex, Point pagePoint) const;

private:
    std::function<void()> guarded(Block block);

    std::shared_ptr<PDFPageTurnHost> pageTurnHost_;
    std::shared_ptr<PDFPageTurns> pageTurns_;
    std::shared_ptr<PDFGestureDelegate> spreadPanDelegate_;
    std::shared_ptr<SoftDarkTransitionCover> transitionCover_;
    std::shared_ptr<SoftDarkRefineRefresher> refineRefresher_;
    std::shared_ptr<SoftDarkLayoutProbe> layoutProbe_;
    std::shared_ptr<PDFZoomSnapshotOverlay> zoomOverlay_;
    std::shared_ptr<PDFGestureDelegate> gestureDelegate_;
};

}  // namespace quillar

// What onSendToTheme carries.
Q_DECLARE_METATYPE(quillar::ThemeCaptureOutcome)

#pragma once
// The PDF of one paper in a reader pane. The reader sets the pane's inputs (the paper's bytes and identity, the page
// to show, the paper's ink and text annotations, the tool state, request tokens) and connects to the callbacks it
// wants (a callback counts as set while a receiver is connected). Setters only store and ask for a polish, so that
// every change of one turn reaches the pane as one update: the first polish makes the pane's PDF view and installs
// the document, and every polish brings the view and the coordinator up to date with the inputs.
//
// The view inside is made once and lives as long as this item; the Coordinator (a plain object shared with the
// blocks it schedules, which hold it weakly) keeps everything that happens on the pages.
//
// Request tokens are counters the reader raises to ask for an action once: the values the pane starts with never
// fire; each later change to a non-zero value runs its action once, on the next main-queue turn (a re-render of
// the text annotations at once); a change to 0 is only stored.
//
// Feature files
//   PDFKitInkView.cpp          inputs, polish, the coordinator's making, teardown
//   PDFKitInkView+Make.cpp     making the view and installing a document
//   PDFKitInkView+Update.cpp   updates: copying inputs, reinstalls, tokens
//   PDFKitInkView+FollowUps.cpp the delayed steps after an install
#include <QByteArray>
#include <QMetaMethod>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Quillar/reader/pdfview/find/PDFTextHit.h"
#include "Quillar/annotations/AnnotationHideOptions.h"
#include "Quillar/annotations/AnnotationKind.h"
#include "Quillar/annotations/AnnotationPosition.h"
#include "Quillar/annotations/TextAnnotationRGBColor.h"
#include "Quillar/foundation/preferences/QuillarPenColor.h"
#include "Quillar/foundation/preferences/QuillarPenKind.h"
#include "Quillar/foundation/preferences/QuillarPenWidth.h"
#include "Quillar/notes/NoteSource.h"
#include "Quillar/reader/pdfview/PDFPaneAnnotationDocument.h"
#include "Quillar/reader/pdfview/PDFPaneCitationHover.h"
#include "Quillar/reader/pdfview/PDFPaneInkDocument.h"
#include "Quillar/reader/pdfview/PDFPaneLibraryOpener.h"
#include "Quillar/reader/pdfview/PDFPaneReferenceResolver.h"
#include "Quillar/reader/pdfview/PDFPaneTranslationOverlay.h"
#include "Quillar/reader/pdfview/PDFScrollDirection.h"
#include "Quillar/reader/pdfview/ReaderPageTap.h"
#include "Quillar/reader/pdfview/ReaderPaneTranslationHooks.h"
#include "Quillar/reader/pdfview/TextCaptureOutcome.h"

namespace quillar {

class PDFPaneItem;

class PDFKitInkView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The inputs, in the reader's order (callbacks are the signals below).
    Q_PROPERTY(std::shared_ptr<quillar::PDFPaneTranslationOverlay> translationOverlay READ translationOverlay WRITE setTranslationOverlay NOTIFY inputsChanged)
    Q_PROPERTY(std::shared_ptr<quillar::ReaderPaneTranslationHooks> translationHooks READ translationHooks WRITE setTranslationHooks NOTIFY inputsChanged)
    // In QML the bytes are "pdfData": "data" is the default property every Qt Quick item keeps its children in.
    Q_PROPERTY(QByteArray pdfData READ data WRITE setData NOTIFY inputsChanged)
    Q_PROPERTY(QUrl fileURL READ fileURL WRITE setFileURL NOTIFY inputsChanged)
    Q_PROPERTY(QString documentIdentity READ documentIdentity WRITE setDocumentIdentity NOTIFY inputsChanged)
    Q_PROPERTY(int pageIndex READ pageIndex WRITE setPageIndex NOTIFY inputsChanged)
    Q_PROPERTY(std::shared_ptr<quillar::PDFPaneInkDocument> inkDocument READ inkDocument WRITE setInkDocument NOTIFY inputsChanged)
    Q_PROPERTY(std::shared_ptr<quillar::PDFPaneAnnotationDocument> annotationDocument READ annotationDocument WRITE setAnnotationDocument NOTIFY inputsChanged)
    Q_PROPERTY(bool inkEnabled READ inkEnabled WRITE setInkEnabled NOTIFY inputsChanged)
    Q_PROPERTY(bool annotationsHidden READ annotationsHidden WRITE setAnnotationsHidden NOTIFY inputsChanged)
    Q_PROPERTY(quillar::AnnotationHideOptions annotationHideOptions READ annotationHideOptions WRITE setAnnotationHideOptions NOTIFY inputsChanged)
    Q_PROPERTY(bool acceptsInkInput READ acceptsInkInput WRITE setAcceptsInkInput NOTIFY inputsChanged)
    Q_PROPERTY(quillar::QuillarPenColor penColor READ penColor WRITE setPenColor NOTIFY inputsChanged)
    Q_PROPERTY(quillar::QuillarPenWidth penWidth READ penWidth WRITE setPenWidth NOTIFY inputsChanged)
    Q_PROPERTY(quillar::QuillarPenKind penKind READ penKind WRITE setPenKind NOTIFY inputsChanged)
    Q_PROPERTY(bool eraserEnabled READ eraserEnabled WRITE setEraserEnabled NOTIFY inputsChanged)
    Q_PROPERTY(bool lassoEnabled READ lassoEnabled WRITE setLassoEnabled NOTIFY inputsChanged)
    Q_PROPERTY(quint64 highlightCaptureToken READ highlightCaptureToken WRITE setHighlightCaptureToken NOTIFY inputsChanged)
    Q_PROPERTY(quillar::AnnotationKind textCaptureKind READ textCaptureKind WRITE setTextCaptureKind NOTIFY inputsChanged)
    Q_PROPERTY(quillar::TextAnnotationRGBColor annotationColor READ annotationColor WRITE setAnnotationColor NOTIFY inputsChanged)
    Q_PROPERTY(quint64 sendToThemeToken READ sendToThemeToken WRITE setSendToThemeToken NOTIFY inputsChanged)
    Q_PROPERTY(quint64 revealToken READ revealToken WRITE setRevealToken NOTIFY inputsChanged)
    Q_PROPERTY(std::optional<quillar::NoteSource::Target> revealTarget READ revealTarget WRITE setRevealTarget NOTIFY inputsChanged)
    Q_PROPERTY(bool stickyPlacementEnabled READ stickyPlacementEnabled WRITE setStickyPlacementEnabled NOTIFY inputsChanged)
    Q_PROPERTY(bool rectHighlightEnabled READ rectHighlightEnabled WRITE setRectHighlightEnabled NOTIFY inputsChanged)
    Q_PROPERTY(bool imageAnnotationEnabled READ imageAnnotationEnabled WRITE setImageAnnotationEnabled NOTIFY inputsChanged)
    Q_PROPERTY(bool highlightPenArmed READ highlightPenArmed WRITE setHighlightPenArmed NOTIFY inputsChanged)
    Q_PROPERTY(quint64 searchFocusToken READ searchFocusToken WRITE setSearchFocusToken NOTIFY inputsChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY inputsChanged)
    Q_PROPERTY(std::optional<quillar::PDFTextHit> searchHit READ searchHit WRITE setSearchHit NOTIFY inputsChanged)
    Q_PROPERTY(std::optional<std::vector<quillar::AnnotationPosition>> searchHitRects READ searchHitRects WRITE setSearchHitRects NOTIFY inputsChanged)
    Q_PROPERTY(int searchInkPageIndex READ searchInkPageIndex WRITE setSearchInkPageIndex NOTIFY inputsChanged)
    Q_PROPERTY(quint64 clearSearchHighlightsToken READ clearSearchHighlightsToken WRITE setClearSearchHighlightsToken NOTIFY inputsChanged)
    Q_PROPERTY(quint64 annotationReconcileToken READ annotationReconcileToken WRITE setAnnotationReconcileToken NOTIFY inputsChanged)
    Q_PROPERTY(std::shared_ptr<quillar::PDFPaneReferenceResolver> resolveReferenceCitation READ resolveReferenceCitation WRITE setResolveReferenceCitation NOTIFY inputsChanged)
    Q_PROPERTY(std::shared_ptr<quillar::PDFPaneLibraryOpener> onOpenLibraryDocument READ onOpenLibraryDocument WRITE setOnOpenLibraryDocument NOTIFY inputsChanged)
    Q_PROPERTY(std::shared_ptr<quillar::PDFPaneCitationHover> citationHover READ citationHover WRITE setCitationHover NOTIFY inputsChanged)
    Q_PROPERTY(bool darkenPages READ darkenPages WRITE setDarkenPages NOTIFY inputsChanged)
    Q_PROPERTY(quillar::PDFScrollDirection scrollDirection READ scrollDirection WRITE setScrollDirection NOTIFY inputsChanged)
    Q_PROPERTY(int horizontalPagesPerScreen READ horizontalPagesPerScreen WRITE setHorizontalPagesPerScreen NOTIFY inputsChanged)
    Q_PROPERTY(QString debugPaneLabel READ debugPaneLabel WRITE setDebugPaneLabel NOTIFY inputsChanged)
    Q_PROPERTY(QQuickItem* pdfView READ pdfViewItem NOTIFY pdfViewChanged)

public:
    class Coordinator;

    // Every input but the callbacks, as one value: the follow-ups of an install get a copy.
    struct Inputs {
        std::shared_ptr<quillar::PDFPaneTranslationOverlay> translationOverlay;  // 0
        std::shared_ptr<quillar::ReaderPaneTranslationHooks> translationHooks;  // 1
        QByteArray data;  // 2
        QUrl fileURL;  // 3
        QString documentIdentity;  // 4
        int pageIndex = 0;  // 5
        std::shared_ptr<quillar::PDFPaneInkDocument> inkDocument;  // 7
        std::shared_ptr<quillar::PDFPaneAnnotationDocument> annotationDocument;  // 8
        bool inkEnabled = false;  // 9
        bool annotationsHidden = false;  // 10
        quillar::AnnotationHideOptions annotationHideOptions = AnnotationHideOptions::all();  // 11
        bool acceptsInkInput = false;  // 12
        quillar::QuillarPenColor penColor = QuillarPenColor::red;  // 13
        quillar::QuillarPenWidth penWidth = QuillarPenWidth::medium;  // 14
        quillar::QuillarPenKind penKind = QuillarPenKind::pen;  // 15
        bool eraserEnabled = false;  // 16
        bool lassoEnabled = false;  // 17
        quint64 highlightCaptureToken = 0;  // 18
        quillar::AnnotationKind textCaptureKind = AnnotationKind::highlight;  // 19
        quillar::TextAnnotationRGBColor annotationColor = TextAnnotationRGBColor{255, 230, 0};  // 20
        quint64 sendToThemeToken = 0;  // 22
        quint64 revealToken = 0;  // 25
        std::optional<quillar::NoteSource::Target> revealTarget;  // 26
        bool stickyPlacementEnabled = false;  // 27
        bool rectHighlightEnabled = false;  // 29
        bool imageAnnotationEnabled = false;  // 31
        bool highlightPenArmed = false;  // 32
        quint64 searchFocusToken = 0;  // 34
        QString searchQuery;  // 35
        std::optional<quillar::PDFTextHit> searchHit;  // 36
        std::optional<std::vector<quillar::AnnotationPosition>> searchHitRects;  // 37
        int searchInkPageIndex = -1;  // 38
        quint64 clearSearchHighlightsToken = 0;  // 39
        quint64 annotationReconcileToken = 0;  // 41
        std::shared_ptr<quillar::PDFPaneReferenceResolver> resolveReferenceCitation;  // 48
        std::shared_ptr<quillar::PDFPaneLibraryOpener> onOpenLibraryDocument;  // 49
        std::shared_ptr<quillar::PDFPaneCitationHover> citationHover;  // 51
        bool darkenPages = false;  // 53
        quillar::PDFScrollDirection scrollDirection = PDFScrollDirection::vertical;  // 54
        int horizontalPagesPerScreen = 2;  // 55
        QString debugPaneLabel = QStringLiteral("pane");  // 56
    };

    explicit PDFKitInkView(QQuickItem* parent = nullptr);
    ~PDFKitInkView() override;

    const std::shared_ptr<quillar::PDFPaneTranslationOverlay>& translationOverlay() const { return inputs_.translationOverlay; }
    void setTranslationOverlay(const std::shared_ptr<quillar::PDFPaneTranslationOverlay>& value);
    const std::shared_ptr<quillar::ReaderPaneTranslationHooks>& translationHooks() const { return inputs_.translationHooks; }
    void setTranslationHooks(const std::shared_ptr<quillar::ReaderPaneTranslationHooks>& value);
    const QByteArray& data() const { return inputs_.data; }
    void setData(const QByteArray& value);
    const QUrl& fileURL() const { return inputs_.fileURL; }
    void setFileURL(const QUrl& value);
    const QString& documentIdentity() const { return inputs_.documentIdentity; }
    void setDocumentIdentity(const QString& value);
    int pageIndex() const { return inputs_.pageIndex; }
    void setPageIndex(int value);
    const std::shared_ptr<quillar::PDFPaneInkDocument>& inkDocument() const { return inputs_.inkDocument; }
    void setInkDocument(const std::shared_ptr<quillar::PDFPaneInkDocument>& value);
    const std::shared_ptr<quillar::PDFPaneAnnotationDocument>& annotationDocument() const { return inputs_.annotationDocument; }
    void setAnnotationDocument(const std::shared_ptr<quillar::PDFPaneAnnotationDocument>& value);
    bool inkEnabled() const { return inputs_.inkEnabled; }
    void setInkEnabled(bool value);
    bool annotationsHidden() const { return inputs_.annotationsHidden; }
    void setAnnotationsHidden(bool value);
    const quillar::AnnotationHideOptions& annotationHideOptions() const { return inputs_.annotationHideOptions; }
    void setAnnotationHideOptions(const quillar::AnnotationHideOptions& value);
    bool acceptsInkInput() const { return inputs_.acceptsInkInput; }
    void setAcceptsInkInput(bool value);
    const quillar::QuillarPenColor& penColor() const { return inputs_.penColor; }
    void setPenColor(const quillar::QuillarPenColor& value);
    const quillar::QuillarPenWidth& penWidth() const { return inputs_.penWidth; }
    void setPenWidth(const quillar::QuillarPenWidth& value);
    const quillar::QuillarPenKind& penKind() const { return inputs_.penKind; }
    void setPenKind(const quillar::QuillarPenKind& value);
    bool eraserEnabled() const { return inputs_.eraserEnabled; }
    void setEraserEnabled(bool value);
    bool lassoEnabled() const { return inputs_.lassoEnabled; }
    void setLassoEnabled(bool value);
    quint64 highlightCaptureToken() const { return inputs_.highlightCaptureToken; }
    void setHighlightCaptureToken(quint64 value);
    const quillar::AnnotationKind& textCaptureKind() const { return inputs_.textCaptureKind; }
    void setTextCaptureKind(const quillar::AnnotationKind& value);
    const quillar::TextAnnotationRGBColor& annotationColor() const { return inputs_.annotationColor; }
    void setAnnotationColor(const quillar::TextAnnotationRGBColor& value);
    quint64 sendToThemeToken() const { return inputs_.sendToThemeToken; }
    void setSendToThemeToken(quint64 value);
    quint64 revealToken() const { return inputs_.revealToken; }
    void setRevealToken(quint64 value);
    const std::optional<quillar::NoteSource::Target>& revealTarget() const { return inputs_.revealTarget; }
    void setRevealTarget(const std::optional<quillar::NoteSource::Target>& value);
    bool stickyPlacementEnabled() const { return inputs_.stickyPlacementEnabled; }
    void setStickyPlacementEnabled(bool value);
    bool rectHighlightEnabled() const { return inputs_.rectHighlightEnabled; }
    void setRectHighlightEnabled(bool value);
    bool imageAnnotationEnabled() const { return inputs_.imageAnnotationEnabled; }
    void setImageAnnotationEnabled(bool value);
    bool highlightPenArmed() const { return inputs_.highlightPenArmed; }
    void setHighlightPenArmed(bool value);
    quint64 searchFocusToken() const { return inputs_.searchFocusToken; }
    void setSearchFocusToken(quint64 value);
    const QString& searchQuery() const { return inputs_.searchQuery; }
    void setSearchQuery(const QString& value);
    const std::optional<quillar::PDFTextHit>& searchHit() const { return inputs_.searchHit; }
    void setSearchHit(const std::optional<quillar::PDFTextHit>& value);
    const std::optional<std::vector<quillar::AnnotationPosition>>& searchHitRects() const { return inputs_.searchHitRects; }
    void setSearchHitRects(const std::optional<std::vector<quillar::AnnotationPosition>>& value);
    int searchInkPageIndex() const { return inputs_.searchInkPageIndex; }
    void setSearchInkPageIndex(int value);
    quint64 clearSearchHighlightsToken() const { return inputs_.clearSearchHighlightsToken; }
    void setClearSearchHighlightsToken(quint64 value);
    quint64 annotationReconcileToken() const { return inputs_.annotationReconcileToken; }
    void setAnnotationReconcileToken(quint64 value);
    const std::shared_ptr<quillar::PDFPaneReferenceResolver>& resolveReferenceCitation() const { return inputs_.resolveReferenceCitation; }
    void setResolveReferenceCitation(const std::shared_ptr<quillar::PDFPaneReferenceResolver>& value);
    const std::shared_ptr<quillar::PDFPaneLibraryOpener>& onOpenLibraryDocument() const { return inputs_.onOpenLibraryDocument; }
    void setOnOpenLibraryDocument(const std::shared_ptr<quillar::PDFPaneLibraryOpener>& value);
    const std::shared_ptr<quillar::PDFPaneCitationHover>& citationHover() const { return inputs_.citationHover; }
    void setCitationHover(const std::shared_ptr<quillar::PDFPaneCitationHover>& value);
    bool darkenPages() const { return inputs_.darkenPages; }
    void setDarkenPages(bool value);
    const quillar::PDFScrollDirection& scrollDirection() const { return inputs_.scrollDirection; }
    void setScrollDirection(const quillar::PDFScrollDirection& value);
    int horizontalPagesPerScreen() const { return inputs_.horizontalPagesPerScreen; }
    void setHorizontalPagesPerScreen(int value);
    const QString& debugPaneLabel() const { return inputs_.debugPaneLabel; }
    void setDebugPaneLabel(const QString& value);

    const Inputs& inputs() const { return inputs_; }
    // The coordinator (none before the first update).
    const std::shared_ptr<Coordinator>& coordinator() const { return coordinator_; }
    // The PDF view inside (none before the first update).
    PDFPaneItem* pdfView() const;
    QQuickItem* pdfViewItem() const;

    // Runs what a polish runs now: the first time the coordinator is made and the view made, then the update.
    Q_INVOKABLE void updateNow();
    // How the coordinator is made (a plain one unless replaced; tests give a recording one). Before the first update.
    void setCoordinatorFactory(std::function<std::shared_ptr<Coordinator>()> factory);

    // The follow-ups of an install, run on the main queue with the view and the inputs the install had.
    static void finishInitialInstall(PDFPaneItem* view, const Inputs& inputs, const std::shared_ptr<Coordinator>& coordinator);
    static void finishReinstall(PDFPaneItem* view, const Inputs& inputs, const std::shared_ptr<Coordinator>& coordinator);

signals:
    void inputsChanged();
    void pdfViewChanged();
    // 6 onUserPageChange
    void userPageChange(int pageIndex);
    // 21 onHighlightCaptured
    void highlightCaptured(quillar::TextCaptureOutcome outcome);
    // 23 onSendToTheme
    void sendToTheme(const QVariant& outcome);
    // 24 onSelectionPresence
    void selectionPresence(bool present);
    // 28 onStickyPlace
    void stickyPlace(int pageIndex, QPointF pagePoint);
    // 30 onRectHighlight
    void rectHighlight(int pageIndex, QRectF pageRect);
    // 33 onHighlightPenCapture
    void highlightPenCapture(quillar::TextCaptureOutcome outcome);
    // 40 onScrollActivity
    void scrollActivity();
    // 42 onExternalAnnotationDelete
    void externalAnnotationDelete(const QStringList& annotationIDs);
    // 43 onStickyTap
    void stickyTap(const QString& annotationID);
    // 44 onAnnotationComment
    void annotationComment(const QString& annotationID);
    // 45 onFreeTextEdit
    void freeTextEdit(const QString& annotationID);
    // 46 onTranslateText
    void translateText(const QString& text);
    // 47 onPinFigure
    void pinFigure(const QString& figureID);
    // 50 onSearchLibrary
    void searchLibrary(const QString& text);
    // 52 onPageTap
    void pageTap(quillar::ReaderPageTap tap);

protected:
    void updatePolish() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    template <class T>
    void store(T& field, const T& value) {
        field = value;
        polish();
        emit inputsChanged();
    }

    std::shared_ptr<Coordinator> makeCoordinator();
    // Hands the coordinator the callbacks that have a receiver now, and clears those that lost theirs.
    void copyCallbacks(Coordinator& coordinator, bool all);
    PDFPaneItem* makeUIView(Coordinator& coordinator);
    void installDocument(PDFPaneItem& view, Coordinator& coordinator);
    void updateUIView(PDFPaneItem& view, Coordinator& coordinator);
    void reinstall(PDFPaneItem& view, Coordinator& coordinator);
    void updateInPlace(PDFPaneItem& view, Coordinator& coordinator, bool lassoTurnedOff);
    void applyBackground(PDFPaneItem& view, bool shadowsToo) const;
    void applyOverlayProviderRule(PDFPaneItem& view, Coordinator& coordinator) const;
    void installSelectionChange(PDFPaneItem& view);
    bool isConnected(const QMetaMethod& signal) const;

    Inputs inputs_;
    std::shared_ptr<Coordinator> coordinator_;
    std::function<std::shared_ptr<Coordinator>()> coordinatorFactory_;
    QPointer<PDFPaneItem> view_;
    std::optional<std::uint64_t> translationGeneration_;  // of the overlay last handed on
};

}  // namespace quillar

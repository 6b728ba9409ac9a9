#include "Quillar/reader/pdfview/views/PDFKitInkView.h"

#include <QMetaMethod>

#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"

namespace quillar {

PDFKitInkView::PDFKitInkView(QQuickItem* parent) : QQuickItem(parent) {}

PDFKitInkView::~PDFKitInkView() {
    // The view goes first: it refers to the coordinator as its overlay provider, and the coordinator's release
    // ends the observations of the view.
    if (view_) {
        view_->setOverlayProvider(nullptr);
        delete view_.data();
    }
    coordinator_.reset();
}

void PDFKitInkView::setTranslationOverlay(const std::shared_ptr<quillar::PDFPaneTranslationOverlay>& value) { store(inputs_.translationOverlay, value); }
void PDFKitInkView::setTranslationHooks(const std::shared_ptr<quillar::ReaderPaneTranslationHooks>& value) { store(inputs_.translationHooks, value); }
void PDFKitInkView::setData(const QByteArray& value) { store(inputs_.data, value); }
void PDFKitInkView::setFileURL(const QUrl& value) { store(inputs_.fileURL, value); }
void PDFKitInkView::setDocumentIdentity(const QString& value) { store(inputs_.documentIdentity, value); }
void PDFKitInkView::setPageIndex(int value) { store(inputs_.pageIndex, value); }
void PDFKitInkView::setInkDocument(const std::shared_ptr<quillar::PDFPaneInkDocument>& value) { store(inputs_.inkDocument, value); }
void PDFKitInkView::setAnnotationDocument(const std::shared_ptr<quillar::PDFPaneAnnotationDocument>& value) { store(inputs_.annotationDocument, value); }
void PDFKitInkView::setInkEnabled(bool value) { store(inputs_.inkEnabled, value); }
void PDFKitInkView::setAnnotationsHidden(bool value) { store(inputs_.annotationsHidden, value); }
void PDFKitInkView::setAnnotationHideOptions(const quillar::AnnotationHideOptions& value) { store(inputs_.annotationHideOptions, value); }
void PDFKitInkView::setAcceptsInkInput(bool value) { store(inputs_.acceptsInkInput, value); }
void PDFKitInkView::setPenColor(const quillar::QuillarPenColor& value) { store(inputs_.penColor, value); }
void PDFKitInkView::setPenWidth(const quillar::QuillarPenWidth& value) { store(inputs_.penWidth, value); }
void PDFKitInkView::setPenKind(const quillar::QuillarPenKind& value) { store(inputs_.penKind, value); }
void PDFKitInkView::setEraserEnabled(bool value) { store(inputs_.eraserEnabled, value); }
void PDFKitInkView::setLassoEnabled(bool value) { store(inputs_.lassoEnabled, value); }
void PDFKitInkView::setHighlightCaptureToken(quint64 value) { store(inputs_.highlightCaptureToken, value); }
void PDFKitInkView::setTextCaptureKind(const quillar::AnnotationKind& value) { store(inputs_.textCaptureKind, value); }
void PDFKitInkView::setAnnotationColor(const quillar::TextAnnotationRGBColor& value) { store(inputs_.annotationColor, value); }
void PDFKitInkView::setSendToThemeToken(quint64 value) { store(inputs_.sendToThemeToken, value); }
void PDFKitInkView::setRevealToken(quint64 value) { store(inputs_.revealToken, value); }
void PDFKitInkView::setRevealTarget(const std::optional<quillar::NoteSource::Target>& value) { store(inputs_.revealTarget, value); }
void PDFKitInkView::setStickyPlacementEnabled(bool value) { store(inputs_.stickyPlacementEnabled, value); }
void PDFKitInkView::setRectHighlightEnabled(bool value) { store(inputs_.rectHighlightEnabled, value); }
void PDFKitInkView::setImageAnnotationEnabled(bool value) { store(inputs_.imageAnnotationEnabled, value); }
void PDFKitInkView::setHighlightPenArmed(bool value) { store(inputs_.highlightPenArmed, value); }
void PDFKitInkView::setSearchFocusToken(quint64 value) { store(inputs_.searchFocusToken, value); }
void PDFKitInkView::setSearchQuery(const QString& value) { store(inputs_.searchQuery, value); }
void PDFKitInkView::setSearchHit(const std::optional<quillar::PDFTextHit>& value) { store(inputs_.searchHit, value); }
void PDFKitInkView::setSearchHitRects(const std::optional<std::vector<quillar::AnnotationPosition>>& value) { store(inputs_.searchHitRects, value); }
void PDFKitInkView::setSearchInkPageIndex(int value) { store(inputs_.searchInkPageIndex, value); }
void PDFKitInkView::setClearSearchHighlightsToken(quint64 value) { store(inputs_.clearSearchHighlightsToken, value); }
void PDFKitInkView::setAnnotationReconcileToken(quint64 value) { store(inputs_.annotationReconcileToken, value); }
void PDFKitInkView::setResolveReferenceCitation(const std::shared_ptr<quillar::PDFPaneReferenceResolver>& value) { store(inputs_.resolveReferenceCitation, value); }
void PDFKitInkView::setOnOpenLibraryDocument(const std::shared_ptr<quillar::PDFPaneLibraryOpener>& value) { store(inputs_.onOpenLibraryDocument, value); }
void PDFKitInkView::setCitationHover(const std::shared_ptr<quillar::PDFPaneCitationHover>& value) { store(inputs_.citationHover, value); }
void PDFKitInkView::setDarkenPages(bool value) { store(inputs_.darkenPages, value); }
void PDFKitInkView::setScrollDirection(const quillar::PDFScrollDirection& value) { store(inputs_.scrollDirection, value); }
void PDFKitInkView::setHorizontalPagesPerScreen(int value) { store(inputs_.horizontalPagesPerScreen, value); }
void PDFKitInkView::setDebugPaneLabel(const QString& value) { store(inputs_.debugPaneLabel, value); }

PDFPaneItem* PDFKitInkView::pdfView() const { return view_; }

QQuickItem* PDFKitInkView::pdfViewItem() const { return view_; }

void PDFKitInkView::setCoordinatorFactory(std::function<std::shared_ptr<Coordinator>()> factory) {
    coordinatorFactory_ = std::move(factory);
}

void PDFKitInkView::updatePolish() { updateNow(); }

void PDFKitInkView::updateNow() {
    if (!coordinator_) {
        coordinator_ = makeCoordinator();
        view_ = makeUIView(*coordinator_);
        emit pdfViewChanged();
    }
    if (view_) updateUIView(*view_, *coordinator_);
}

void PDFKitInkView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (view_) view_->setSize(newGeometry.size());
}

std::shared_ptr<PDFKitInkView::Coordinator> PDFKitInkView::makeCoordinator() {
    std::shared_ptr<Coordinator> coordinator = coordinatorFactory_ ? coordinatorFactory_() : nullptr;
    if (!coordinator) coordinator = std::make_shared<Coordinator>();
    Coordinator& c = *coordinator;
    c.inkDocument = inputs_.inkDocument;
    c.annotationDocument = inputs_.annotationDocument;
    c.inkEnabled = inputs_.inkEnabled;
    c.acceptsInkInput = inputs_.acceptsInkInput;
    c.textCaptureKind = inputs_.textCaptureKind;
    c.annotationColor = inputs_.annotationColor;
    c.stickyPlacementEnabled = inputs_.stickyPlacementEnabled;
    c.rectHighlightEnabled = inputs_.rectHighlightEnabled;
    c.highlightPenArmed = inputs_.highlightPenArmed;
    copyCallbacks(c, false);
    return coordinator;
}

bool PDFKitInkView::isConnected(const QMetaMethod& signal) const { return isSignalConnected(signal); }

void PDFKitInkView::copyCallbacks(Coordinator& c, bool all) {
    // A callback the reader has not connected stays unset, so that its action does nothing.
    const QPointer<PDFKitInkView> self(this);
    auto relay = [&](auto signal, auto body) -> decltype(std::function(body)) {
        if (!isConnected(QMetaMethod::fromSignal(signal))) return {};
        return std::function(body);
    };
    c.onUserPageChange = relay(&PDFKitInkView::userPageChange, [self](int page) {
        if (self) emit self->userPageChange(page);
    });
    c.onHighlightCaptured = relay(&PDFKitInkView::highlightCaptured, [self](TextCaptureOutcome outcome) {
        if (self) emit self->highlightCaptured(outcome);
    });
    c.onStickyPlace = relay(&PDFKitInkView::stickyPlace, [self](int page, Point point) {
        if (self) emit self->stickyPlace(page, QPointF(point.x, point.y));
    });
    c.onRectHighlight = relay(&PDFKitInkView::rectHighlight, [self](int page, Rect rect) {
        if (self) emit self->rectHighlight(page, QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height));
    });
    c.onHighlightPenCapture = relay(&PDFKitInkView::highlightPenCapture, [self](TextCaptureOutcome outcome) {
        if (self) emit self->highlightPenCapture(outcome);
    });
    c.onScrollActivity = relay(&PDFKitInkView::scrollActivity, [self]() {
        if (self) emit self->scrollActivity();
    });
    if (!all) return;
    c.onSendToTheme = relay(&PDFKitInkView::sendToTheme, [self](const QVariant& outcome) {
        if (self) emit self->sendToTheme(outcome);
    });
    c.onSelectionPresence = relay(&PDFKitInkView::selectionPresence, [self](bool present) {
        if (self) emit self->selectionPresence(present);
    });
    c.onExternalAnnotationDelete =
        relay(&PDFKitInkView::externalAnnotationDelete, [self](const std::vector<std::string>& ids) {
            QStringList list;
            for (const std::string& id : ids) list.push_back(QString::fromStdString(id));
            if (self) emit self->externalAnnotationDelete(list);
        });
    auto text = [&](void (PDFKitInkView::*signal)(const QString&)) {
        return relay(signal, [self, signal](const std::string& value) {
            if (self) emit(self->*signal)(QString::fromStdString(value));
        });
    };
    c.onStickyTap = text(&PDFKitInkView::stickyTap);
    c.onAnnotationComment = text(&PDFKitInkView::annotationComment);
    c.onFreeTextEdit = text(&PDFKitInkView::freeTextEdit);
    c.onTranslateText = text(&PDFKitInkView::translateText);
    c.onPinFigure = text(&PDFKitInkView::pinFigure);
    c.onSearchLibrary = text(&PDFKitInkView::searchLibrary);
    c.onPageTap = relay(&PDFKitInkView::pageTap, [self](ReaderPageTap tap) {
        if (self) emit self->pageTap(tap);
    });
}

}  // namespace quillar

// The edit menu of a text annotation and the menu of selected ink strokes: composed from the annotation and the
// pane's options, shown over the view at the tap, and their actions (delete, colour, rotation, copy, comment, free
// text, translation, theme send). Every action holds the coordinator weakly and does nothing once it is gone.
#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

#include "Quillar/citations/CitationCopier.h"
#include "Quillar/reader/pdfview/menus/AnnotationMenuComposition.h"
#include "Quillar/reader/pdfview/views/AnnotationSwatchImages.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "Quillar/settings/DeviceRole.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

namespace {

// Runs `body` on the coordinator while it exists.
template <typename Body>
std::function<void()> weakly(const std::weak_ptr<Coordinator>& weak, Body body) {
    return [weak, body] {
        if (const auto c = weak.lock()) body(*c);
    };
}

std::optional<TextAnnotation> liveAnnotation(const Coordinator& c, const std::string& id) {
    if (!c.annotationDocument) return std::nullopt;
    for (TextAnnotation& annotation : c.annotationDocument->liveAnnotations())
        if (annotation.id == id) return std::move(annotation);
    return std::nullopt;
}

}  // namespace

std::optional<PDFPaneMenu> Coordinator::annotationMenu(const std::string& id) {
    const std::optional<TextAnnotation> annotation = liveAnnotation(*this, id);
    if (!annotation) return std::nullopt;
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    AnnotationMenuOptions options;
    options.desktopLayout = DeviceRole::usesDesktopLayout();
    options.deleteLast = true;  // a desktop application: delete comes last
    options.canTranslate = bool(onTranslateText);
    options.canSendToTheme = bool(onSendToTheme);
    options.citationAvailable = CitationCopier::shared()->isAvailable();

    AnnotationMenuActions actions;
    actions.remove = weakly(weak, [id](Coordinator& c) { c.deleteAnnotations({id}); });
    actions.setColor = [weak, id](TextAnnotationQuillarInkColor color) {
        if (const auto c = weak.lock()) c->setAnnotationColor(id, color);
    };
    actions.comment = weakly(weak, [id](Coordinator& c) {
        if (c.onAnnotationComment) c.onAnnotationComment(id);
    });
    actions.editText = weakly(weak, [id](Coordinator& c) {
        if (c.onFreeTextEdit) c.onFreeTextEdit(id);
    });
    actions.rotateBy = [weak, id](double degrees) {
        if (const auto c = weak.lock()) c->rotateAnnotation(id, degrees);
    };
    actions.resetRotation = weakly(weak, [id](Coordinator& c) { c.setAnnotationRotation(id, 0); });
    if (const auto copyText = annotationCopyText(*annotation); copyText && !copyText->empty()) {
        // The plain copy holds only its text.
        actions.copy = [text = *copyText] { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); };
        actions.translate = weakly(weak, [text = *copyText](Coordinator& c) {
            if (c.onTranslateText) c.onTranslateText(text);
        });
    }
    actions.copyWithPage = weakly(weak, [id](Coordinator& c) { c.copyAnnotationWithPage(id); });
    actions.copyWithCitation = weakly(weak, [id](Coordinator& c) { c.copyAnnotationWithCitation(id); });
    actions.sendToTheme = weakly(weak, [id](Coordinator& c) { c.sendAnnotationToTheme(id); });
    return quillar::annotationMenu(*annotation, options, actions);
}

std::optional<PDFPaneMenu> Coordinator::inkStrokeMenu() {
    if (!inkMenuTarget) return std::nullopt;
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    const InkMenuTarget target = *inkMenuTarget;
    return quillar::inkStrokeMenu(weakly(weak,
                                         [target](Coordinator& c) {
                                             c.deleteInkStrokes(target.strokeIndices, target.pageIndex);
                                             c.inkMenuTarget.reset();
                                         }),
                                  weakly(weak, [target](Coordinator& c) {
                                      c.clearInkPage(target.pageIndex);
                                      c.inkMenuTarget.reset();
                                  }));
}

bool Coordinator::showAnnotationMenu(const std::string& id, QPointF viewPoint) {
    auto* view = qobject_cast<SoftDarkAwarePDFView*>(pdfView.data());
    if (!view) return false;
    menuTargetAnnotationID = id;
    std::optional<PDFPaneMenu> menu = annotationMenu(id);
    if (!menu) {
        menuTargetAnnotationID.reset();
        return false;
    }
    AnnotationSwatchImages::installOn(*view);
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    const bool shown = view->showMenu(std::move(*menu), viewPoint, annotationMenuIdentifier, [weak] {
        if (const auto c = weak.lock()) c->menuTargetAnnotationID.reset();
    });
    if (!shown) menuTargetAnnotationID.reset();
    return shown;
}

bool Coordinator::showInkStrokeMenu(QPointF viewPoint) {
    auto* view = qobject_cast<SoftDarkAwarePDFView*>(pdfView.data());
    std::optional<PDFPaneMenu> menu = inkStrokeMenu();
    if (!view || !menu) return false;
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    return view->showMenu(std::move(*menu), viewPoint, inkStrokeMenuIdentifier, [weak] {
        if (const auto c = weak.lock()) c->inkMenuTarget.reset();
    });
}

void Coordinator::deleteAnnotations(const std::vector<std::string>& ids) {
    if (ids.empty()) return;
    pendingDeletedAnnotationIDs.insert(ids.begin(), ids.end());
    if (selectedRectHighlightID &&
        std::find(ids.begin(), ids.end(), *selectedRectHighlightID) != ids.end())
        clearRectHighlightSelection();
    if (onExternalAnnotationDelete) onExternalAnnotationDelete(ids);
    if (pdfView) renderAnnotations(*pdfView);
}

void Coordinator::setAnnotationColor(const std::string& id, TextAnnotationQuillarInkColor color) {
    if (!annotationDocument) return;
    const TextAnnotationRGBColor rgb = rgbColor(color);
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    annotationDocument->setColor(id, rgb, [weak, id] {
        const auto c = weak.lock();
        if (!c) return;
        if (c->pdfView) c->renderAnnotations(*c->pdfView);
        if (c->selectedRectHighlightID == id) c->refreshRectEditOverlay();
    });
}

void Coordinator::rotateAnnotation(const std::string& id, double degrees) {
    const std::optional<TextAnnotation> annotation = liveAnnotation(*this, id);
    const double current = annotation ? annotation->rotation.value_or(0) : 0;
    setAnnotationRotation(id, current + degrees);
}

void Coordinator::setAnnotationRotation(const std::string& id, double degrees) {
    if (!annotationDocument) return;
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    annotationDocument->setFreeTextRotation(id, degrees, [weak] {
        const auto c = weak.lock();
        if (c && c->pdfView) c->renderAnnotations(*c->pdfView);
    });
}

}  // namespace quillar

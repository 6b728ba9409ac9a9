#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"

#include <QObject>

#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

Coordinator::~Coordinator() {
    // The view's observations first, then the work still waiting; views, recognisers and layers go with the view.
    for (QMetaObject::Connection* connection : {&observer, &selectionObserver, &visiblePagesObserver, &scaleObserver})
        if (*connection) QObject::disconnect(*connection);
    if (scrollObservation) QObject::disconnect(scrollObservation);
    for (const auto& work : {zoomRefineWork, zoomPrebakeWork, translationScaleWork})
        if (work) work->cancel();
}

std::function<void()> Coordinator::guarded(Block block) {
    return [weak = weak_from_this(), view = QPointer<PDFPaneItem>(pdfView), identity = installedIdentity,
            block = std::move(block)] {
        const auto coordinator = weak.lock();
        if (!coordinator || !view || coordinator->pdfView != view) return;
        if (coordinator->installedIdentity != identity) return;
        block(*coordinator, *view);
    };
}

std::shared_ptr<ScheduledWork> Coordinator::after(Duration delay, Block block) {
    return MainQueue::shared().postAfter(delay, guarded(std::move(block)));
}

void Coordinator::nextTurn(Block block) { MainQueue::shared().post(guarded(std::move(block))); }

bool Coordinator::wantsInkOverlays() const {
    if (inkEnabled && acceptsInkInput) return true;
    return inkDocument && inkDocument->cachedPageCount() > 0;
}

platform::ink::Tool Coordinator::currentInkTool() const {
    using namespace platform::ink;
    if (highlightPenArmed) {
        const Color color{float(double(annotationColor.r) / 255), float(double(annotationColor.g) / 255),
                          float(double(annotationColor.b) / 255), 0.35f};
        return InkingTool(InkType::marker, color, 20);
    }
    if (lassoEnabled) return LassoTool{};
    if (eraserEnabled) return EraserTool{};
    const RGBAColor pen = uiColor(penColor);
    const double width = penWidth == QuillarPenWidth::thin ? 1.5 : penWidth == QuillarPenWidth::thick ? 6.0 : 3.0;
    return InkingTool(penKind == QuillarPenKind::fountainPen ? InkType::fountainPen : InkType::pen,
                      Color{float(pen.red), float(pen.green), float(pen.blue), float(pen.alpha)}, width);
}

}  // namespace quillar

#include "Quillar/reader/overlays/views/PageOverlayHost.h"

#include <QVariant>

#include "Quillar/reader/overlays/views/PageInkCanvasView.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"

namespace quillar {

PageOverlayHost::PageOverlayHost(QQuickItem* parent) : QQuickItem(parent) {
    setAcceptedMouseButtons(Qt::NoButton);
    stickyLayer_ = new QQuickItem(this);
    stickyLayer_->setObjectName(QStringLiteral("stickyLayer"));
    stickyLayer_->setAcceptedMouseButtons(Qt::NoButton);
    stickyLayer_->setZ(1);
}

PageInkCanvasView& PageOverlayHost::canvas() {
    if (canvas_) return *canvas_;
    auto* canvas = new PageInkCanvasView;
    canvas->setObjectName(QStringLiteral("pageInkCanvas"));
    canvas->setParent(this);
    canvas_ = canvas;
    if (stickyLayer_ && stickyLayer_->parentItem() == this) {
        canvas->setParentItem(this);
        canvas->setZ(0);
        canvas->stackBefore(stickyLayer_);
    } else {
        canvas->setParentItem(this);
        canvas->setZ(2);  // on top of whatever the host holds
    }
    layoutCanvas(*canvas);
    return *canvas;
}

void PageOverlayHost::setInkRendering(InkRendering rendering) {
    if (rendering == inkRendering_) return;
    inkRendering_ = std::move(rendering);
    polish();
}

void PageOverlayHost::setTranslationLayer(QQuickItem* layer) {
    if (layer == translationLayer_) return;
    if (translationLayer_ && translationLayer_->parentItem() == this) translationLayer_->setParentItem(nullptr);
    translationLayer_ = layer;
    if (layer) {
        layer->setParentItem(this);
        layer->setPosition({0, 0});
        layer->setSize(size());
    }
}

QString PageOverlayHost::translationLayerSummary() const {
    if (!translationLayer_) return {};
    const int count = translationLayer_->property("itemCount").toInt();
    const double scale = translationLayer_->property("renderScale").toDouble();
    return QStringLiteral("/tr%1@%2").arg(count).arg(scale, 0, 'f', 1);
}

void PageOverlayHost::setHoverPreview(QQuickItem* ring) { hoverPreview_ = ring; }

void PageOverlayHost::setPageInteractionEnabled(bool enabled) {
    if (enabled == pageInteractionEnabled_) return;
    pageInteractionEnabled_ = enabled;
    applyPageInteraction();
    emit pageInteractionEnabledChanged();
}

// The container the pane placed the host in (the page's own item) takes input only while the page does, so nothing
// over the page reaches the canvas while ink input is off. The pane's own answers to pointers (selection, links)
// are not the host's to switch: they go on under a page that shows ink without taking it.
void PageOverlayHost::applyPageInteraction() {
    if (QQuickItem* container = parentItem()) container->setEnabled(pageInteractionEnabled_);
}

// The page under the host gets the paper colour of the soft-dark state, as every page of the pane has it.
void PageOverlayHost::applySoftDarkPageBackground() {
    for (QQuickItem* item = parentItem(); item; item = item->parentItem()) {
        if (auto* pane = qobject_cast<SoftDarkAwarePDFView*>(item)) {
            SoftDarkPDF::applySoftDarkAppearance(*pane);
            return;
        }
    }
}

QQuickItem* PageOverlayHost::hitTest(QPointF point) const {
    if (!canvas_ || !canvas_->allowsHitTesting()) return nullptr;
    const QPointF inCanvas = mapToItem(canvas_, point);
    return canvas_->InkCanvasItem::contains(inCanvas) ? canvas_.data() : nullptr;
}

void PageOverlayHost::layoutSubviews() {
    if (canvas_) layoutCanvas(*canvas_);
    stickyLayer_->setPosition({0, 0});
    stickyLayer_->setSize(size());
    if (translationLayer_) {
        translationLayer_->setPosition({0, 0});
        translationLayer_->setSize(size());
    }
}

void PageOverlayHost::layoutCanvas(PageInkCanvasView& canvas) {
    const Rect bounds(0, 0, width(), height());
    const PageCanvasLayout layout = PageCanvasLayout::plan(bounds, inkRendering_, canvasLayout_);
    const QSizeF contentSize(layout.contentSize.width, layout.contentSize.height);
    const QPointF offset(layout.offset.x, layout.offset.y);
    if (!layout.fullLayout) {
        if (canvas.contentSize() != contentSize) canvas.setContentSize(contentSize);
        if (canvas.contentOffset() != offset) canvas.setContentOffset(offset);
        return;
    }
    canvasLayout_ = layout.record;
    const double s = layout.zoomScale;
    canvas.setScale(1);
    canvas.setTransformOrigin(QQuickItem::Center);
    canvas.setSize({layout.frameSize.width, layout.frameSize.height});
    if (canvas.zoomScale() != s) {
        if (s > canvas.maximumZoomScale()) {
            canvas.setMaximumZoomScale(s);
            canvas.setMinimumZoomScale(s);
        } else {
            canvas.setMinimumZoomScale(s);
            canvas.setMaximumZoomScale(s);
        }
        canvas.setZoomScale(s);
    }
    canvas.setPinchEnabled(false);
    canvas.setContentSize(contentSize);
    canvas.setContentOffset(offset);
    if (s != 1) canvas.setScale(layout.transformScale);
    canvas.setPosition({layout.center.x - layout.frameSize.width / 2, layout.center.y - layout.frameSize.height / 2});
    // Strokes are made for the scale they show at, and only those that reach the part of the page on show.
    canvas.setRenderScale(s);
    if (inkRendering_.window && layout.visible != bounds)
        canvas.setRenderWindow(QRectF(layout.visible.minX(), layout.visible.minY(), layout.visible.width(),
                                      layout.visible.height()));
    else
        canvas.setRenderWindow(std::nullopt);
}

void PageOverlayHost::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) polish();
}

void PageOverlayHost::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange && hoverPreview_ && hoverPreview_->isVisible())
        hoverPreview_->setVisible(false);  // a ring left from another window would stay lit
    if (change == ItemParentHasChanged && value.item) {
        applyPageInteraction();
        applySoftDarkPageBackground();
    }
}

void PageOverlayHost::updatePolish() { layoutSubviews(); }

}  // namespace quillar

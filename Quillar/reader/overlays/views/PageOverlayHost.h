#pragma once
// The overlay host of one page in the PDF view: a transparent item over the page, in its points, holding the page's
// ink canvas (made on first use), a layer for sticky-note markers, the translated-text layer while translation is
// shown, and the pencil hover ring. It takes no input itself: only its canvas may, where the canvas allows, so every
// other touch passes through to the page. It lays the canvas out at the ink rendering's scale, over the whole page
// or a window of it.
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "Quillar/reader/overlays/InkRendering.h"
#include "Quillar/reader/overlays/PageCanvasLayout.h"

namespace quillar {

class PageInkCanvasView;

class PageOverlayHost : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pageInteractionEnabled READ pageInteractionEnabled WRITE setPageInteractionEnabled NOTIFY
                   pageInteractionEnabledChanged)

public:
    using InkRendering = quillar::InkRendering;

    explicit PageOverlayHost(QQuickItem* parent = nullptr);

    // The canvas, made on first use: below the sticky layer while that is the host's child, else on top.
    PageInkCanvasView& canvas();
    PageInkCanvasView* canvasIfLoaded() const { return canvas_; }

    const InkRendering& inkRendering() const { return inkRendering_; }
    // Takes effect at the next layout.
    void setInkRendering(InkRendering rendering);
    const std::optional<PageCanvasLayout::Record>& canvasLayout() const { return canvasLayout_; }

    QQuickItem* stickyLayer() const { return stickyLayer_; }
    // The translated-text layer: an item with the properties "itemCount" and "renderScale". None removes it.
    QQuickItem* translationLayerIfLoaded() const { return translationLayer_; }
    void setTranslationLayer(QQuickItem* layer);
    // "/tr<count>@<scale with one decimal>" with a translation layer, else empty.
    QString translationLayerSummary() const;
    // The ring of the canvas's pencil hover preview (it lives on the canvas): the host hides it when it moves to
    // another window, where a ring left lit would stay. None forgets it.
    QQuickItem* hoverPreview() const { return hoverPreview_; }
    void setHoverPreview(QQuickItem* ring);

    // Whether the page's item (the container the pane shows the host in) takes input.
    bool pageInteractionEnabled() const { return pageInteractionEnabled_; }
    void setPageInteractionEnabled(bool enabled);

    // The item that takes input at a host point: the canvas where it allows it, else none.
    QQuickItem* hitTest(QPointF point) const;
    bool contains(const QPointF&) const override { return false; }

    // Lays the canvas and the layers out now (it also runs before each frame after a change).
    void layoutSubviews();
    // Lays the canvas out (PageCanvasLayout) and applies it to the item.
    void layoutCanvas(PageInkCanvasView& canvas);

signals:
    void pageInteractionEnabledChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void updatePolish() override;

private:
    void applyPageInteraction();
    void applySoftDarkPageBackground();

    QPointer<PageInkCanvasView> canvas_;
    InkRendering inkRendering_;
    std::optional<PageCanvasLayout::Record> canvasLayout_;
    QQuickItem* stickyLayer_ = nullptr;
    QPointer<QQuickItem> translationLayer_;
    QPointer<QQuickItem> hoverPreview_;
    bool pageInteractionEnabled_ = false;
};

}  // namespace quillar

#pragma once
// The hover ring of one ink canvas: under a hovering stylus it shows where the current tool will touch the page and
// how wide it will draw or erase, scaled by the canvas's zoom. It follows the canvas's hover, proximity and
// drawing-gesture signals: hidden while the pen is down, when the stylus leaves, and when the style callback gives
// no style. Linux tablets report no hover height, so every hover counts as at height 0.
//
// The owner keeps the preview and calls detach before it drops the preview or the canvas; the preview holds the
// canvas weakly.
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>
#include <optional>

#include "Quillar/foundation/interface/GestureState.h"
#include "Quillar/ink/pencil/PencilHoverStyle.h"

namespace quillar {

class InkCanvasItem;
class PencilHoverRingItem;

class PencilHoverPreview : public QObject {
    Q_OBJECT

public:
    using StyleProvider = std::function<std::optional<PencilHoverStyle>()>;

    static constexpr double lineWidth = 1.5;
    static constexpr double penFillAlpha = 0.18;
    static constexpr double penStrokeAlpha = 0.9;
    static constexpr double eraserStrokeAlpha = 0.8;

    PencilHoverPreview(InkCanvasItem* canvas, StyleProvider style, QObject* parent = nullptr);
    ~PencilHoverPreview() override;

    // The stylus hovers at a point of the canvas item (state began or changed), or stopped hovering (any other).
    void hover(GestureState state, QPointF location, double zOffset = 0);
    // The canvas's drawing gesture changed state.
    void drawing(GestureState state);
    void detach();

    bool isPenDown() const { return penDown_; }
    PencilHoverRingItem* ring() const { return ring_.data(); }
    bool isRingVisible() const;

private:
    void showRing(const PencilHoverStyle& style, QPointF location);
    void hideRing();

    QPointer<InkCanvasItem> canvas_;
    StyleProvider style_;
    QPointer<PencilHoverRingItem> ring_;
    bool penDown_ = false;
    QList<QMetaObject::Connection> connections_;
};

}  // namespace quillar

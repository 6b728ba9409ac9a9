#pragma once
// An ink canvas: one page's drawing shown as scene-graph triangle strips and drawn on with a stylus, touch or the
// mouse, as its drawing policy allows (any input unless pencil only). Input points become page points (top left,
// y down) through the canvas's zoom scale and content offset: a canvas item point p is the page point
// (p + contentOffset) / zoomScale. The strokes themselves are worked out by InkCanvasController; this item feeds it,
// draws what it holds, and reports.
//
// The drawing gesture is an InkDrawingRecognizer in a gesture arena: the canvas's own one, or the arena of the pane
// it sits in (useGestureArena), where the pane's scrolling can be made to wait for it. A stroke in progress redraws
// only its own node; renderScale (device pixels per page point) and renderWindow (page points) bound the work of
// turning strokes into geometry.
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "Platform/ink/Drawing.h"
#include "Platform/ink/DrawingPolicy.h"
#include "Platform/ink/Tool.h"
#include "Quillar/ink/canvas/InkCanvasController.h"
#include "Quillar/ink/canvas/InkDrawingRecognizer.h"

class QTabletEvent;
class QQuickWindow;

namespace quillar {

class PDFGestureArena;

class InkCanvasItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isStroking READ isStroking NOTIFY strokingChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY undoStateChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY undoStateChanged)
    Q_PROPERTY(qreal zoomScale READ zoomScale WRITE setZoomScale NOTIFY geometryStateChanged)
    Q_PROPERTY(QPointF contentOffset READ contentOffset WRITE setContentOffset NOTIFY geometryStateChanged)
    Q_PROPERTY(QSizeF contentSize READ contentSize WRITE setContentSize NOTIFY geometryStateChanged)
    Q_PROPERTY(qreal renderScale READ renderScale WRITE setRenderScale NOTIFY geometryStateChanged)
    Q_PROPERTY(int strokeCount READ strokeCount NOTIFY drawingChanged)

public:
    explicit InkCanvasItem(QQuickItem* parent = nullptr);
    ~InkCanvasItem() override;

    // Drawing --------------------------------------------------------------------------------------------------------
    const platform::ink::Drawing& drawing() const { return controller_.drawing(); }
    // Programmatic (drawingChanged(false)); drops the lasso selection and keeps a stroke in progress, which joins the
    // new drawing as it ends.
    void setDrawing(platform::ink::Drawing drawing);
    int strokeCount() const { return int(drawing().strokes().size()); }
    const platform::ink::Tool& tool() const { return controller_.tool(); }
    void setTool(platform::ink::Tool tool);
    platform::ink::DrawingPolicy drawingPolicy() const { return policy_; }
    void setDrawingPolicy(platform::ink::DrawingPolicy policy) { policy_ = policy; }
    const InkCanvasController& controller() const { return controller_; }

    bool isStroking() const { return controller_.isStroking(); }
    bool canUndo() const { return controller_.canUndo(); }
    bool canRedo() const { return controller_.canRedo(); }
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    Q_INVOKABLE void clearUndo();

    // The drawing gesture. In the canvas's own arena until useGestureArena names another; the recogniser stays in
    // the arena it was put in (an arena keeps its recognisers), and is switched off as the canvas goes.
    InkDrawingRecognizer& drawingGestureRecognizer() { return *recognizer_; }
    // Draws through the arena of `arenaItem` (a pane), whose recognisers then see the canvas's touches in that
    // item's points. None goes back to the canvas's own arena.
    void useGestureArena(PDFGestureArena* arena, QQuickItem* arenaItem);

    // Geometry -------------------------------------------------------------------------------------------------------
    qreal zoomScale() const { return zoomScale_; }
    void setZoomScale(qreal scale);
    qreal minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(qreal scale) { minimumZoomScale_ = scale; }
    qreal maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(qreal scale) { maximumZoomScale_ = scale; }
    QPointF contentOffset() const { return contentOffset_; }
    void setContentOffset(QPointF offset);
    QSizeF contentSize() const { return contentSize_; }
    void setContentSize(QSizeF size);
    // A canvas never pinches by itself; kept so that its owner can say so.
    bool isPinchEnabled() const { return pinchEnabled_; }
    void setPinchEnabled(bool enabled) { pinchEnabled_ = enabled; }
    qreal renderScale() const { return renderScale_; }
    void setRenderScale(qreal scale);
    const std::optional<QRectF>& renderWindow() const { return renderWindow_; }
    void setRenderWindow(std::optional<QRectF> window);

    QPointF pagePoint(QPointF itemPoint) const;
    QPointF itemPoint(QPointF pagePoint) const;

    // For benchmarks: when the scene graph last took new geometry of the stroke in progress (steady clock), and how
    // many strokes' geometry it has made since the canvas was made.
    std::chrono::steady_clock::time_point lastLiveSync() const;
    std::uint64_t tessellatedStrokes() const { return tessellated_.load(); }

signals:
    void drawingChanged(bool userEdit);
    void strokingChanged();
    void undoStateChanged();
    void geometryStateChanged();
    // A stylus hovering over the canvas (page points; altitude in radians), and when it leaves or touches down.
    void hoverMoved(QPointF pagePoint, qreal altitude);
    void hoverEnded();
    // A stylus came near the tablet or went away.
    void proximityChanged(bool inProximity);
    // The drawing gesture changed state (before the canvas acts on it), for observers such as the hover ring.
    void drawingGestureChanged(quillar::GestureState state);

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent* event) override;
    void touchUngrabEvent() override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;

private:
    class Scene;

    // `itemPoint` is the event's position in this item.
    bool tabletEvent(QTabletEvent* event, QPointF itemPoint);
    // Hands a step of input to the arena; whether the canvas takes it.
    bool feed(PDFPointerPhase phase, PDFPointerDevice device, QPointF itemPoint, const InkInputSample& sample,
              std::uint64_t id);
    void recognizerChanged(PDFGestureRecognizer& recognizer);
    void cancelInput();
    bool drawsWith(PDFPointerDevice device) const;
    void liveChanged();

    InkCanvasController controller_;
    platform::ink::DrawingPolicy policy_ = platform::ink::DrawingPolicy::anyInput;
    std::unique_ptr<PDFGestureArena> ownArena_;
    PDFGestureArena* arena_ = nullptr;
    QPointer<QQuickItem> arenaItem_;
    QPointer<QQuickWindow> filteredWindow_;
    InkDrawingRecognizer* recognizer_ = nullptr;
    // The recogniser's owner is told when the canvas goes, so that a pane's arena never calls into a dead canvas.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    // The step of input being handed to the arena.
    InkInputSample sample_;
    std::uint64_t nextPointerID_ = 1;
    std::uint64_t activePointer_ = 0;
    int activeTouch_ = -1;
    bool wasStroking_ = false;

    qreal zoomScale_ = 1;
    qreal minimumZoomScale_ = 1;
    qreal maximumZoomScale_ = 1;
    QPointF contentOffset_;
    QSizeF contentSize_;
    bool pinchEnabled_ = false;
    qreal renderScale_ = 1;
    std::optional<QRectF> renderWindow_;

    // What the scene must pick up on the next sync.
    std::uint64_t drawingRevision_ = 1;
    std::uint64_t liveRevision_ = 1;
    std::uint64_t boundsRevision_ = 1;
    std::atomic<std::int64_t> lastLiveSyncNanos_{0};
    std::atomic<std::uint64_t> tessellated_{0};
};

}  // namespace quillar

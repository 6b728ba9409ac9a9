#pragma once
// An invisible strip along a side edge of the reader window: a horizontal swipe that starts on it is reported
// once, as left or right, and the workspace moves to another open paper.
//
// The strip watches the window's presses (an event filter on its window, which takes nothing), so a swipe is seen
// whether or not the strip itself takes the press. With passesTouchesThrough off the strip takes presses in its
// rectangle, so the content under it gets none; with it on every press reaches the content and a swipe from there
// still reports, unless it starts over a PDF page zoomed so that it scrolls sideways, which keeps its pan. Nothing
// is taken or watched while swipes are off, over the tool rail, or over a sidebar or side column reaching under
// the strip. Touches come from touch events (the most fingers down anywhere in the window count); a mouse is one
// finger.
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "Quillar/reader/pdfpane/PDFVelocityTracker.h"
#include "Quillar/reader/workspace/ReaderEdgeSwipeDetector.h"

class QMouseEvent;
class QTouchEvent;
class QQuickWindow;

namespace quillar {

class ReaderEdgeSwipeStrip : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool swipeEnabled READ swipeEnabled WRITE setSwipeEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool passesTouchesThrough READ passesTouchesThrough WRITE setPassesTouchesThrough NOTIFY settingsChanged)
    Q_PROPERTY(qreal minimumDistance READ minimumDistance WRITE setMinimumDistance NOTIFY settingsChanged)
    Q_PROPERTY(qreal minimumVelocity READ minimumVelocity WRITE setMinimumVelocity NOTIFY settingsChanged)
    Q_PROPERTY(qreal directionRatio READ directionRatio WRITE setDirectionRatio NOTIFY settingsChanged)

public:
    enum class Direction { Left, Right };
    Q_ENUM(Direction)

    explicit ReaderEdgeSwipeStrip(QQuickItem* parent = nullptr);
    ~ReaderEdgeSwipeStrip() override;

    bool swipeEnabled() const { return swipeEnabled_; }
    void setSwipeEnabled(bool enabled);
    bool passesTouchesThrough() const { return passesTouchesThrough_; }
    void setPassesTouchesThrough(bool passes);
    qreal minimumDistance() const { return detector_.settings().minimumDistance; }
    void setMinimumDistance(qreal distance);
    qreal minimumVelocity() const { return detector_.settings().minimumVelocity; }
    void setMinimumVelocity(qreal velocity);
    qreal directionRatio() const { return detector_.settings().directionRatio; }
    void setDirectionRatio(qreal ratio);

    // The strip's hit test: no hit while swipes are off or touches pass through, nor over the tool rail or a
    // movable section.
    bool contains(const QPointF& point) const override;
    // Whether a press at this window point starts a gesture of this strip.
    bool watchesPressAt(QPointF scenePoint) const;
    // Whether the PDF pane under this window point (the strip aside) can scroll sideways: its content is wider
    // than its view by more than a point.
    bool isOverHorizontallyScrollablePDF(QPointF scenePoint) const;

    const ReaderEdgeSwipeDetector& detector() const { return detector_; }

signals:
    void settingsChanged();
    void swiped(Direction direction);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void touchEvent(QTouchEvent* event) override;

private:
    void watchWindow(QQuickWindow* window);
    void watchMouse(QMouseEvent* event);
    void watchTouch(QTouchEvent* event);
    void begin(QPointF scenePoint, int fingersDown, quint64 timestamp);
    void track(QPointF scenePoint, quint64 timestamp);
    void finish();
    void setSettings(const ReaderEdgeSwipeDetector::Settings& settings);

    bool swipeEnabled_ = true;
    bool passesTouchesThrough_ = false;
    ReaderEdgeSwipeDetector detector_;
    PDFVelocityTracker velocity_;
    QPointer<QQuickWindow> watchedWindow_;
    QPointF start_;
    bool trackingMouse_ = false;
    std::optional<int> trackedTouch_;
};

}  // namespace quillar

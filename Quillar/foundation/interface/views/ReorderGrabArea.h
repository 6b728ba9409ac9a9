#pragma once
// A transparent handle laid over a draggable header. It feeds pointer and touch events to the grab recogniser and
// reports the gesture: a tap, or a lift (when liftEnabled), moves and a drop or cancel, with the translation since
// the press in window coordinates. Touches inside `holes` (item coordinates) reach the items beneath.
// Callers give it its spoken label with `Accessible.name`; named custom accessibility actions have no Qt Quick
// counterpart, so a reorder by menu is offered by the caller's own menu.
#include <QList>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include "Quillar/foundation/interface/ReorderGrabHandle.h"

namespace quillar {

class ReorderGrabArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QRectF> holes READ holes WRITE setHoles NOTIFY holesChanged)
    Q_PROPERTY(bool liftEnabled READ liftEnabled WRITE setLiftEnabled NOTIFY liftEnabledChanged)
    Q_PROPERTY(bool lifted READ isLifted NOTIFY liftedChanged)

public:
    explicit ReorderGrabArea(QQuickItem* parent = nullptr);

    QList<QRectF> holes() const { return holes_; }
    void setHoles(const QList<QRectF>& holes);
    bool liftEnabled() const { return liftEnabled_; }
    void setLiftEnabled(bool enabled);
    bool isLifted() const { return lifted_; }

    bool contains(const QPointF& point) const override;

signals:
    void holesChanged();
    void liftEnabledChanged();
    void liftedChanged();
    void tapped();
    void liftStarted();
    void moved(QSizeF translation);
    void dropped(QSizeF translation);
    void cancelled();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent* event) override;
    void touchUngrabEvent() override;

private:
    void installHandlers();
    void setLifted(bool lifted);
    GrabTouch touchFrom(const QEventPoint& point, TouchKind kind) const;

    ReorderGrabHandle handle_;
    QList<QRectF> holes_;
    bool liftEnabled_ = true;
    bool lifted_ = false;
    std::optional<GrabTouch> active_;
};

}  // namespace quillar

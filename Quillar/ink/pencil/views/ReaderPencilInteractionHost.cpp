#include "Quillar/ink/pencil/views/ReaderPencilInteractionHost.h"

#include <QTabletEvent>
#include <QWindow>

#include "Quillar/ink/pencil/models/PencilTrace.h"

namespace quillar {

ReaderPencilInteractionHost::ReaderPencilInteractionHost(TapHandler onTap, SqueezeHandler onSqueeze,
                                                         QObject* parent)
    : QObject(parent), onTap_(std::move(onTap)), onSqueeze_(std::move(onSqueeze)) {}

ReaderPencilInteractionHost::~ReaderPencilInteractionHost() { detach(); }

void ReaderPencilInteractionHost::attach(QWindow* window) {
    if (window == host_) return;
    detach();
    if (!window) return;
    window->installEventFilter(this);
    host_ = window;
}

void ReaderPencilInteractionHost::detach() {
    if (host_) host_->removeEventFilter(this);
    host_ = nullptr;
    pending_ = Qt::NoButton;
}

bool ReaderPencilInteractionHost::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched != host_ || (type != QEvent::TabletPress && type != QEvent::TabletMove && type != QEvent::TabletRelease))
        return QObject::eventFilter(watched, event);
    auto* tablet = static_cast<QTabletEvent*>(event);
    const bool barrel = tablet->button() == Qt::MiddleButton || tablet->button() == Qt::RightButton;
    switch (type) {
        case QEvent::TabletPress:
            if (barrel && !(tablet->buttons() & Qt::LeftButton)) {
                pending_ = tablet->button();
                return true;
            }
            pending_ = Qt::NoButton;  // the pen touched down: a stroke, not a click
            return false;
        case QEvent::TabletMove:
            if (pending_ != Qt::NoButton && (tablet->buttons() & Qt::LeftButton)) pending_ = Qt::NoButton;
            return false;
        case QEvent::TabletRelease: {
            if (!barrel || tablet->button() != pending_) return false;
            pending_ = Qt::NoButton;
            if (tablet->button() == Qt::MiddleButton) {
                if (onTap_) onTap_(PencilTrace::preferredTapAction);
            } else if (onSqueeze_) {
                const QPointF at = tablet->position();
                onSqueeze_(PencilTrace::preferredSqueezeAction, platform::Point{at.x(), at.y()});
            }
            return true;
        }
        default: return false;
    }
}

}  // namespace quillar

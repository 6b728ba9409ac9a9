#include "Quillar/foundation/interface/views/LayoutScale.h"

#include <QQuickItem>
#include <QQuickWindow>

#include "Quillar/foundation/interface/models/LayoutScaleTracker.h"

namespace quillar {

namespace {

constexpr char trackerName[] = "quillar.layoutScaleTracker";

}  // namespace

LayoutScaleTracker* LayoutScaleAttached::trackerOf(QQuickWindow* window) {
    if (!window) return nullptr;
    if (auto* existing = window->findChild<LayoutScaleTracker*>(trackerName, Qt::FindDirectChildrenOnly))
        return existing;
    auto* tracker = new LayoutScaleTracker(window);
    tracker->setObjectName(trackerName);
    const auto measure = [tracker, window] { tracker->setSize(window->size()); };
    connect(window, &QWindow::widthChanged, tracker, measure);
    connect(window, &QWindow::heightChanged, tracker, measure);
    measure();
    return tracker;
}

LayoutScaleAttached::LayoutScaleAttached(QObject* attachee) : QObject(attachee) {
    auto* item = qobject_cast<QQuickItem*>(attachee);
    if (!item) return;
    connect(item, &QQuickItem::windowChanged, this, &LayoutScaleAttached::follow);
    follow(item->window());
}

void LayoutScaleAttached::follow(QQuickWindow* window) {
    const double before = scale();
    disconnect(connection_);
    tracker_ = trackerOf(window);
    if (tracker_)
        connection_ = connect(tracker_, &LayoutScaleTracker::scaleChanged, this, &LayoutScaleAttached::scaleChanged);
    if (scale() != before) emit scaleChanged();
}

double LayoutScaleAttached::scale() const { return tracker_ ? tracker_->scale() : 1.0; }

}  // namespace quillar

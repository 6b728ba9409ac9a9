#include "Quillar/ink/models/ReadingInkNotKeptNotice.h"

#include <QAccessible>
#include <QAccessibleEvent>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

ReadingInkNotKeptNotice::ReadingInkNotKeptNotice(QObject* parent)
    : ReadingInkNotKeptNotice(MainQueue::shared(), parent) {}

ReadingInkNotKeptNotice::ReadingInkNotKeptNotice(MainQueue& queue, QObject* parent) : QObject(parent), queue_(queue) {
    isAssistiveTechnologyActive = [] { return QAccessible::isActive(); };
    // Qt has no announcement: an alert on the badge is what screen readers speak.
    announce = [this](const QString&) {
        if (!alertTarget_) return;
        QAccessibleEvent event(alertTarget_.data(), QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    };
}

ReadingInkNotKeptNotice::~ReadingInkNotKeptNotice() {
    if (hideTask_) hideTask_->cancel();
}

QString ReadingInkNotKeptNotice::text() const { return QString::fromStdString(L10nCatalog::localizedText(textKey)); }

void ReadingInkNotKeptNotice::setAlertTarget(QObject* target) {
    if (alertTarget_ == target) return;
    alertTarget_ = target;
    emit alertTargetChanged();
}

void ReadingInkNotKeptNotice::show() {
    ++shownCount_;
    emit shownCountChanged();
    if (hideTask_) hideTask_->cancel();
    if (!isShown_) {
        isShown_ = true;
        emit isShownChanged();  // the badge animates in on this change only
    }
    if (isAssistiveTechnologyActive && isAssistiveTechnologyActive() && announce) announce(text());
    hideTask_ = queue_.postAfter(std::chrono::nanoseconds(lingerNanoseconds), [self = QPointer(this)] {
        if (!self || !self->isShown_) return;
        self->hideTask_.reset();
        self->isShown_ = false;
        emit self->isShownChanged();
    });
}

}  // namespace quillar

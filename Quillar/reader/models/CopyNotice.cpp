#include "Quillar/reader/models/CopyNotice.h"

#include <QPointer>
#include <algorithm>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/interface/models/QmlSingleton.h"

namespace quillar {

CopyNotice::CopyNotice(QObject* parent) : QObject(parent) {}

CopyNotice::~CopyNotice() {
    if (pendingHide_) pendingHide_->cancel();
}

CopyNotice& CopyNotice::shared() {
    static auto* instance = new CopyNotice(nullptr);
    return *instance;
}

CopyNotice* CopyNotice::create(QQmlEngine*, QJSEngine*) {
    auto* notice = &shared();
    keepOwnershipInCpp(notice);
    return notice;
}

void CopyNotice::show(const std::string& text, Duration duration) {
    if (pendingHide_) pendingHide_->cancel();
    text_ = QString::fromStdString(text);
    isVisible_ = true;
    emit changed();
    emit announced(text_);
    QPointer<CopyNotice> self(this);
    pendingHide_ = MainQueue::shared().postAfter(std::max(duration, Duration::zero()), [self] {
        if (self) self->hide();
    });
}

void CopyNotice::hide() {
    if (pendingHide_) pendingHide_->cancel();
    pendingHide_.reset();
    if (!isVisible_) return;
    isVisible_ = false;
    emit changed();
}

}  // namespace quillar

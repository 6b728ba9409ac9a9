#include "Quillar/library/panels/models/OpenDocumentsShelfModel.h"

#include <QVariantMap>

namespace quillar {

namespace {

// Papers that are neither samples nor library items carry a "local" badge.
bool showsLocalBadge(const OpenPaper& paper) {
    return !paper.isSample && (!paper.zozuduItemKey || paper.zozuduItemKey->empty());
}

}  // namespace

OpenDocumentsShelfModel::OpenDocumentsShelfModel(QObject* parent)
    : OpenDocumentsShelfModel(OpenDocumentsSession::shared(), parent) {}

OpenDocumentsShelfModel::OpenDocumentsShelfModel(OpenDocumentsSession& session, QObject* parent)
    : QObject(parent), session_(session) {
    observer_ = session_.addObserver({.willChange = {},
                                      .revisionChanged = [this] { emit sessionChanged(); },
                                      .panesSwappedChanged = [this] { emit panesSwappedChanged(); }});
}

OpenDocumentsShelfModel::~OpenDocumentsShelfModel() { session_.removeObserver(observer_); }

QVariantList OpenDocumentsShelfModel::cards() const {
    QVariantList list;
    for (const auto& paper : session_.papers()) {
        const bool local = showsLocalBadge(paper);
        list.append(QVariantMap{{"fileId", QString::fromStdString(paper.fileId)},
                                {"title", QString::fromStdString(paper.title)},
                                {"isActive", session_.activeFileId() == paper.fileId},
                                {"showsLocalBadge", local},
                                {"titleLines", local ? 3 : 4}});
    }
    return list;
}

void OpenDocumentsShelfModel::setLayoutScale(double scale) {
    if (scale == layoutScale_) return;
    layoutScale_ = scale;
    drag_.setLayoutScale(scale);
    emit layoutScaleChanged();
}

bool OpenDocumentsShelfModel::tapCard(const QString& fileId) {
    if (drag_.isDragging() || !session_.shelfSelectAllowed()) return false;
    emit selected(fileId);
    return true;
}

void OpenDocumentsShelfModel::countHaptic(ShelfDrag::Haptic haptic) {
    if (haptic != ShelfDrag::Haptic::none) ++hapticCount_;
}

void OpenDocumentsShelfModel::beginDrag(const QString& fileId, int index) {
    countHaptic(drag_.begin(fileId.toStdString(), index));
    emit dragChanged();
}

void OpenDocumentsShelfModel::updateDrag(double translation) {
    if (!drag_.isDragging()) return;
    countHaptic(drag_.update(translation, count()));
    emit dragChanged();
}

double OpenDocumentsShelfModel::dragOffset(int index) const { return drag_.offset(index); }

void OpenDocumentsShelfModel::endDrag() {
    auto drop = drag_.end();
    if (drop) session_.move(drop->fileId, drop->index);
    emit dragChanged();
}

void OpenDocumentsShelfModel::moveBy(const QString& fileId, int delta) {
    const auto index = session_.indexOf(fileId.toStdString());
    if (!index || drag_.isDragging()) return;
    session_.move(fileId.toStdString(), int(*index) + delta);
}

}  // namespace quillar

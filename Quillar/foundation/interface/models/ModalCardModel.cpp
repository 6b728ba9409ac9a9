#include "Quillar/foundation/interface/models/ModalCardModel.h"

#include "Quillar/settings/models/AppAppearanceStore.h"

namespace quillar {

ModalCardModel::ModalCardModel(QObject* parent) : QObject(parent) {
    connect(&AppAppearanceStore::shared(), &AppAppearanceStore::darkChanged, this, &ModalCardModel::darkChanged);
}

void ModalCardModel::setInput(double& field, double value) {
    if (field == value) return;
    field = value;
    layout_ = ModalCardLayout::forContainer({width_, height_}, insets_);
    emit layoutChanged();
}

void ModalCardModel::setInteractionBlocked(bool blocked) {
    if (blocked == blocked_) return;
    blocked_ = blocked;
    emit interactionBlockedChanged();
}

bool ModalCardModel::isDark() const { return AppAppearanceStore::shared().isDark(); }

void ModalCardModel::tapBackdrop() {
    if (!blocked_) emit backdropTapped();
}

}  // namespace quillar

#include "Quillar/foundation/interface/models/IconTip.h"

#include "Quillar/settings/models/KeyBindings.h"

namespace quillar {

IconTip::IconTip(QObject* parent) : QObject(parent) {
    connect(&KeyBindings::shared(), &KeyBindings::mapChanged, this, &IconTip::textChanged);
}

void IconTip::setTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    emit textChanged();
}

void IconTip::setAction(const QString& action) {
    if (action == action_) return;
    action_ = action;
    emit textChanged();
}

QString IconTip::text() const {
    if (action_.isEmpty()) return title_;
    const std::vector<KeyChord> chords = KeyBindings::shared().binding(action_.toStdString());
    if (chords.empty()) return title_;
    return title_ + " (" + QString::fromStdString(keyComboDisplayText(chords.front())) + ")";
}

}  // namespace quillar

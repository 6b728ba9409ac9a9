#include "Quillar/reader/sections/models/ReaderSectionGrab.h"

namespace quillar {

void ReaderSectionGrab::setController(ReaderSectionsController* controller) {
    if (controller == controller_) return;
    controller_ = controller;
    emit changed();
}

void ReaderSectionGrab::setSection(const QString& section) {
    if (section == section_) return;
    section_ = section;
    emit changed();
}

void ReaderSectionGrab::setLifted(bool lifted) {
    if (lifted == lifted_) return;
    lifted_ = lifted;
    emit changed();
}

void ReaderSectionGrab::setLabel(const QString& label) {
    if (label == label_) return;
    label_ = label;
    emit changed();
}

void ReaderSectionGrab::setLeftOfMain(bool left) {
    if (left == leftOfMain_) return;
    leftOfMain_ = left;
    emit changed();
}

QString ReaderSectionGrab::moveActionKey() const {
    return leftOfMain_ ? QStringLiteral("reader.reorder.move_right") : QStringLiteral("reader.reorder.move_left");
}

void ReaderSectionGrab::moveToEnd() {
    if (controller_) controller_->moveToEnd(section_, !leftOfMain_);
}

}  // namespace quillar

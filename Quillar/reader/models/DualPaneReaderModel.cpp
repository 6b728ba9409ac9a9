#include "Quillar/reader/models/DualPaneReaderModel.h"

#include "Quillar/foundation/preferences/Preferences.h"

namespace quillar {

DualPaneReaderModel::DualPaneReaderModel(QObject* parent)
    : QObject(parent),
      penColor_(Preferences::inkPenColor()),
      penWidth_(Preferences::inkPenWidth()),
      penKind_(Preferences::inkPenKind()) {}

void DualPaneReaderModel::setInkEnabled(bool enabled) {
    if (inkEnabled_ != enabled) {
        inkEnabled_ = enabled;
        emit inkEnabledChanged();
    }
    if (!inkEnabled_ && lassoEnabled_) setLassoEnabled(false);
}

void DualPaneReaderModel::setEraserEnabled(bool enabled) {
    if (eraserEnabled_ != enabled) {
        eraserEnabled_ = enabled;
        emit eraserEnabledChanged();
    }
    if (eraserEnabled_ && lassoEnabled_) setLassoEnabled(false);
}

void DualPaneReaderModel::setLassoEnabled(bool enabled) {
    if (lassoEnabled_ != enabled) {
        lassoEnabled_ = enabled;
        emit lassoEnabledChanged();
    }
    if (lassoEnabled_ && eraserEnabled_) setEraserEnabled(false);
}

void DualPaneReaderModel::setAnnotationsHidden(bool hidden) {
    if (annotationsHidden_ == hidden) return;
    annotationsHidden_ = hidden;
    emit annotationsHiddenChanged();
}

void DualPaneReaderModel::setPenColor(QuillarPenColor color) {
    if (penColor_ == color) return;
    penColor_ = color;
    emit penChanged();
}

void DualPaneReaderModel::setPenWidth(QuillarPenWidth width) {
    if (penWidth_ == width) return;
    penWidth_ = width;
    emit penChanged();
}

void DualPaneReaderModel::setPenKind(QuillarPenKind kind) {
    if (penKind_ == kind) return;
    penKind_ = kind;
    emit penChanged();
}

void DualPaneReaderModel::showStatus(std::string text, StatusEmphasis emphasis) {
    statusLine_ = {std::move(text), emphasis, statusLine_.revision + 1};
    emit statusLineChanged();
}

}  // namespace quillar

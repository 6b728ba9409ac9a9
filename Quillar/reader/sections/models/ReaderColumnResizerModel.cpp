#include "Quillar/reader/sections/models/ReaderColumnResizerModel.h"

#include <cmath>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/pdf/glyphs/PageGlyphJoin.h"

namespace quillar {

ReaderColumnResizerModel::ReaderColumnResizerModel(QObject* parent) : QObject(parent) {}

void ReaderColumnResizerModel::setSide(Side side) {
    if (side == side_) return;
    side_ = side;
    rules_.side = side == Side::Leading ? ReaderColumnSide::leading : ReaderColumnSide::trailing;
    emit configurationChanged();
}

void ReaderColumnResizerModel::setWidth(qreal width) {
    if (width == width_) return;
    width_ = width;
    emit widthChanged();
}

void ReaderColumnResizerModel::setMinimum(qreal minimum) {
    if (minimum == rules_.minimum) return;
    rules_.minimum = minimum;
    emit configurationChanged();
}

void ReaderColumnResizerModel::setMaximum(qreal maximum) {
    if (maximum == rules_.maximum) return;
    rules_.maximum = maximum;
    emit configurationChanged();
}

void ReaderColumnResizerModel::setReaderWidth(qreal width) {
    if (width == rules_.readerWidth) return;
    rules_.readerWidth = width;
    emit configurationChanged();
}

void ReaderColumnResizerModel::setOtherColumns(qreal width) {
    if (width == rules_.otherColumns) return;
    rules_.otherColumns = width;
    emit configurationChanged();
}

void ReaderColumnResizerModel::setRightToLeft(bool rightToLeft) {
    if (rightToLeft == rules_.rightToLeft) return;
    rules_.rightToLeft = rightToLeft;
    emit configurationChanged();
}

QString ReaderColumnResizerModel::valueText() const {
    return QString::fromStdString(L10nCatalog::formattedText("%lld pt", {clampedInteger(std::round(width_))}));
}

qreal ReaderColumnResizerModel::proposedWidth(qreal start, qreal translation) const {
    return rules_.proposedWidth(start, translation);
}

void ReaderColumnResizerModel::dragChanged(qreal translation) {
    if (!dragStartWidth_) {
        dragStartWidth_ = width_;
        emit draggingChanged();
    }
    emit change(proposedWidth(*dragStartWidth_, translation));
}

void ReaderColumnResizerModel::dragEnded(qreal translation) {
    const qreal start = dragStartWidth_.value_or(width_);
    if (dragStartWidth_) {
        dragStartWidth_.reset();
        emit draggingChanged();
    }
    emit commit(proposedWidth(start, translation));
}

void ReaderColumnResizerModel::adjust(bool increment) {
    emit commit(proposedWidth(width_, rules_.adjustTranslation(increment)));
}

}  // namespace quillar

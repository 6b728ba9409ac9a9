#include "Quillar/reader/softdark/views/SoftDarkCoverItem.h"

#include <QPropertyAnimation>
#include <QSGSimpleRectNode>

#include "Quillar/reader/softdark/state/SoftDarkPDF.h"

namespace quillar {

SoftDarkCoverItem::SoftDarkCoverItem(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptTouchEvents(false);
    setAcceptHoverEvents(false);
    setZ(zPosition);
    setObjectName(QStringLiteral("softDarkTransitionCover"));
}

SoftDarkCoverItem* SoftDarkCoverItem::cover(QQuickItem& pane) {
    auto* item = new SoftDarkCoverItem(&pane);
    item->setSize(pane.size());
    const auto follow = [item, &pane] { item->setSize(pane.size()); };
    connect(&pane, &QQuickItem::widthChanged, item, follow);
    connect(&pane, &QQuickItem::heightChanged, item, follow);
    return item;
}

QColor SoftDarkCoverItem::color() const {
    const double level = SoftDarkPDF::paperLevel;
    return QColor::fromRgbF(float(level), float(level), float(level), 1);
}

void SoftDarkCoverItem::fadeOut(double seconds) {
    auto* animation = new QPropertyAnimation(this, "opacity", this);
    animation->setDuration(int(seconds * 1000));
    animation->setStartValue(opacity());
    animation->setEndValue(0.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QSGNode* SoftDarkCoverItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGSimpleRectNode*>(old);
    if (!node) node = new QSGSimpleRectNode();
    node->setRect(boundingRect());
    node->setColor(color());
    return node;
}

}  // namespace quillar

#include "Quillar/reader/overlays/views/RectHighlightActionBar.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QQuickWindow>
#include <QStyleHints>

#include "Quillar/foundation/interface/models/SymbolIcons.h"
#include "Quillar/reader/overlays/RectHighlightGeometry.h"
#include "Quillar/settings/models/AppAppearanceStore.h"

namespace quillar {

namespace {

QIcon symbol(const char* name) {
    const auto iconName = SymbolIcons::iconName(name);
    return iconName ? QIcon::fromTheme(QString::fromStdString(*iconName)) : QIcon();
}

}  // namespace

RectHighlightActionBar::RectHighlightActionBar(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setZ(RectHighlightGeometry::barZ);
    setSize(QSizeF(RectHighlightGeometry::barWidth, RectHighlightGeometry::barHeight));
    connect(&AppAppearanceStore::shared(), &AppAppearanceStore::darkChanged, this, [this] { update(); });
}

double RectHighlightActionBar::hairline() const {
    const double scale = window() ? window()->effectiveDevicePixelRatio() : qGuiApp->devicePixelRatio();
    return 1.0 / std::max(1.0, scale);
}

QRectF RectHighlightActionBar::colorButtonFrame() const {
    const double w = (width() - 2 * inset - hairline()) / 2;
    return QRectF(inset, 0, w, height());
}

QRectF RectHighlightActionBar::dividerFrame() const {
    const QRectF color = colorButtonFrame();
    return QRectF(color.right(), 0, hairline(), height());
}

QRectF RectHighlightActionBar::deleteButtonFrame() const {
    const QRectF divider = dividerFrame();
    return QRectF(divider.right(), 0, colorButtonFrame().width(), height());
}

bool RectHighlightActionBar::click(QPointF point) {
    if (colorButtonFrame().contains(point)) {
        if (onColor) onColor(QPointF(colorButtonFrame().center().x(), height()));
        return true;
    }
    if (deleteButtonFrame().contains(point)) {
        if (onDelete) onDelete();
        return true;
    }
    return false;
}

void RectHighlightActionBar::mousePressEvent(QMouseEvent* event) { event->accept(); }

void RectHighlightActionBar::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    click(event->position());
}

void RectHighlightActionBar::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    const bool dark = AppAppearanceStore::shared().isDark();
    // Qt Quick 6.4 has no blur material: a translucent background in the appearance's bar colour stands in.
    QColor background = dark ? QColor(44, 44, 46) : QColor(249, 249, 249);
    background.setAlphaF(0.9);
    // A faint edge keeps the bar apart from a white page.
    QColor edge = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    edge.setAlphaF(0.12);
    painter->setPen(QPen(edge, 1));
    painter->setBrush(background);
    painter->drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), cornerRadius, cornerRadius);
    painter->setPen(Qt::NoPen);

    QColor separator = dark ? QColor(84, 84, 88) : QColor(198, 198, 200);
    separator.setAlphaF(0.6);
    painter->fillRect(dividerFrame().adjusted(0, 8, 0, -8), separator);

    const double side = 20;
    const auto drawIcon = [&](const QIcon& icon, const QRectF& frame) {
        const QRectF target(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
        icon.paint(painter, target.toRect());
    };
    drawIcon(symbol("paintpalette"), colorButtonFrame());
    // The delete button's symbol in the system red.
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QPixmap trash = symbol("trash").pixmap(QSize(int(side), int(side)), dpr);
    if (!trash.isNull()) {
        QPainter tint(&trash);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(trash.rect(), QColor(255, 59, 48));
        tint.end();
        const QRectF frame = deleteButtonFrame();
        painter->drawPixmap(QRectF(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side), trash,
                            QRectF(trash.rect()));
    }
}

}  // namespace quillar

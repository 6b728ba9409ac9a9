#pragma once
// The small bar beside the selected area highlight: a colour button (its palette menu is the coordinator's) and a
// delete button, split by a hairline, on a translucent rounded background. Clicks on it never reach the pages.
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace quillar {

class RectHighlightActionBar : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr double cornerRadius = 10;
    static constexpr double inset = 4;

    explicit RectHighlightActionBar(QQuickItem* parent = nullptr);

    std::function<void()> onDelete;
    // The colour button was clicked; the point (in the bar) is where its menu opens.
    std::function<void(QPointF)> onColor;

    // The two buttons' frames in the bar.
    QRectF colorButtonFrame() const;
    QRectF deleteButtonFrame() const;
    QRectF dividerFrame() const;
    // Runs the button under the point; false when there is none.
    bool click(QPointF point);

    void paint(QPainter* painter) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double hairline() const;
};

}  // namespace quillar

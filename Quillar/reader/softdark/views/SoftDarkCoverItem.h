#pragma once
// The plain dark sheet the transition cover lays over a whole PDF pane: the dark paper's grey, opaque, above every
// overlay (z 100000), taking no input, following the pane's size. fadeOut animates its opacity to 0.
#include <QColor>
#include <QQuickItem>

namespace quillar {

class SoftDarkCoverItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color CONSTANT)

public:
    static constexpr double zPosition = 100000;

    explicit SoftDarkCoverItem(QQuickItem* parent = nullptr);
    // Made over the pane, filling it.
    static SoftDarkCoverItem* cover(QQuickItem& pane);

    QColor color() const;
    void fadeOut(double seconds);

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
};

}  // namespace quillar

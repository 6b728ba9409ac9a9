#pragma once
// A sticky note's glyph floating over the pages: its image fitted to the frame, keeping its aspect; it takes no
// input (the coordinator's gestures find it by its frame).
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace quillar {

class StickyGlyphView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit StickyGlyphView(QQuickItem* parent = nullptr);

    const QImage& image() const { return image_; }
    void setImage(const QImage& image);
    void paint(QPainter* painter) override;

private:
    QImage image_;
};

}  // namespace quillar

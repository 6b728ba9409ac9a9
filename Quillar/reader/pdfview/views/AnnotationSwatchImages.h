#pragma once
// The colour swatches of the annotation menu: an 18 × 18 point circle of the colour with a faint grey rim, drawn at
// the screen's pixel ratio and shown in its own colours (never tinted like a symbol). Served to QML as
// "image://quillarswatch/r,g,b".
#include <QImage>
#include <QQuickImageProvider>

#include "Quillar/annotations/TextAnnotationRGBColor.h"

class QQuickItem;

namespace quillar {

class AnnotationSwatchImages final : public QQuickImageProvider {
public:
    static constexpr const char* providerName = "quillarswatch";
    static constexpr double side = 18;  // points

    AnnotationSwatchImages() : QQuickImageProvider(QQuickImageProvider::Image) {}

    // The swatch at the pixel ratio (its device pixel ratio set, so it shows 18 points wide).
    static QImage swatch(const TextAnnotationRGBColor& color, double devicePixelRatio);
    // Adds the provider to the engine of the item (once); without an engine nothing happens.
    static void installOn(QQuickItem& item);

    // id "r,g,b"; drawn at the requested pixel size, else at the application's pixel ratio.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

}  // namespace quillar

#pragma once
// The shared named colours: ink, paper and accent of the onboarding pages and the terms sheet, and the reader's
// light and dark surface.
#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quillar {

class QuillarColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor quillarInk READ quillarInk CONSTANT)
    Q_PROPERTY(QColor quillarPaper READ quillarPaper CONSTANT)
    Q_PROPERTY(QColor quillarAccent READ quillarAccent CONSTANT)
    Q_PROPERTY(QColor readerSurfaceLight READ readerSurfaceLight CONSTANT)
    Q_PROPERTY(QColor readerSurfaceDark READ readerSurfaceDark CONSTANT)

public:
    using QObject::QObject;

    static QColor quillarInk() { return QColor(0x23, 0x1F, 0x1A); }
    static QColor quillarPaper() { return QColor(0xF7, 0xF3, 0xEA); }
    static QColor quillarAccent() { return QColor(0x2F, 0x6F, 0xB5); }
    static QColor readerSurfaceLight() { return QColor::fromRgbF(0.96, 0.94, 0.90); }
    static QColor readerSurfaceDark() { return QColor::fromRgbF(0.11, 0.11, 0.114); }
};

}  // namespace quillar

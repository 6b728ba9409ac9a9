#pragma once
// Text helpers and shared colours for views: katakana runs kept whole when wrapping, and the named colours of the
// onboarding pages and the reader surface.
#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quillar {

class QuillarText : public QObject {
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

    Q_INVOKABLE static QString joinKatakanaRuns(const QString& text);
    // The catalogue text of a key in the interface language.
    Q_INVOKABLE static QString localized(const QString& key);

    static QColor quillarInk() { return QColor(0x23, 0x1F, 0x1A); }
    static QColor quillarPaper() { return QColor(0xF7, 0xF3, 0xEA); }
    static QColor quillarAccent() { return QColor(0x2F, 0x6F, 0xB5); }
    static QColor readerSurfaceLight() { return QColor::fromRgbF(0.96, 0.94, 0.90); }
    static QColor readerSurfaceDark() { return QColor::fromRgbF(0.11, 0.11, 0.114); }
};

}  // namespace quillar

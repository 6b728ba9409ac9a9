#pragma once
// The colours of the window's palette by role name ("window", "text", "disabledText"…): the desktop's own palette
// while the appearance is "system", else a fixed light or dark palette. The window binds its palette roles to
// `colors`, so a change of the appearance or of the desktop's theme shows at once.
#include <QObject>
#include <QPalette>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quillar {

class WindowPalette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap colors READ colors NOTIFY changed)

public:
    explicit WindowPalette(QObject* parent = nullptr);

    QVariantMap colors() const;
    // The role colours of a palette, by the names QML's palette uses.
    static QVariantMap colorsOf(const QPalette& palette);
    static QPalette fixedPalette(bool dark);

signals:
    void changed();
};

}  // namespace quillar

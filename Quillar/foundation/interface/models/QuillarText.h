#pragma once
// Text helpers for views: catalogue lookups and katakana runs kept whole when wrapping.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quillar {

class QuillarText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString joinKatakanaRuns(const QString& text);
    // The catalogue text of a key in the interface language.
    Q_INVOKABLE static QString localized(const QString& key);
};

}  // namespace quillar

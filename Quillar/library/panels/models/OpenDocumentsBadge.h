#pragma once
// The count badge's text and look for views: "99+" from 100, "1" below 2, padding for two characters or more,
// shown only for a positive count.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quillar {

class OpenDocumentsBadge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static QString text(int count);
    Q_INVOKABLE static bool padded(int count);
    Q_INVOKABLE static bool shown(int count, bool visible);
};

}  // namespace quillar

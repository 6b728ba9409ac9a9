#pragma once
// The sidebar's tabs for its picker: raw values in segment order and their titles in the interface language.
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace quillar {

class ReaderSidebarTabs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList rawValues READ rawValues CONSTANT)

public:
    using QObject::QObject;

    static QStringList rawValues();
    // The title of a tab; empty for a text that is no tab.
    Q_INVOKABLE static QString title(const QString& rawValue);
    // The tab's index in segment order, or -1.
    Q_INVOKABLE static int indexOf(const QString& rawValue);
};

}  // namespace quillar

#pragma once
// The widths the user chose for the reader's sidebar and trailing column, kept under
// "lexomir.reader.sidebarWidth" and "lexomir.reader.trailingColumnWidth". Only finite numbers from 100 to 2000
// points count, on reading and on setting; anything else is ignored and reads as the default (none). The reader
// observes the shared store; the column resizers set and reset it.
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "Quillar/foundation/interface/models/QmlSingleton.h"

class QQmlEngine;
class QJSEngine;

namespace quillar {

class ReaderColumnWidthStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // A number of points, or null for the default width.
    Q_PROPERTY(QVariant sidebar READ sidebarValue NOTIFY sidebarChanged)
    Q_PROPERTY(QVariant trailing READ trailingValue NOTIFY trailingChanged)

public:
    // Reads both keys; nothing is written back.
    explicit ReaderColumnWidthStore(QObject* parent = nullptr);

    static ReaderColumnWidthStore& shared() { return sharedInstance<ReaderColumnWidthStore>(); }
    static ReaderColumnWidthStore* create(QQmlEngine*, QJSEngine*) { return qmlSharedInstance<ReaderColumnWidthStore>(); }

    std::optional<double> sidebar() const { return sidebar_; }
    std::optional<double> trailing() const { return trailing_; }
    QVariant sidebarValue() const;
    QVariant trailingValue() const;

    // An invalid width, or the width already published, changes and writes nothing.
    Q_INVOKABLE void setSidebar(double width);
    Q_INVOKABLE void setTrailing(double width);
    // Back to the default; the key is removed even when no width was set.
    Q_INVOKABLE void resetSidebar();
    Q_INVOKABLE void resetTrailing();

    static double resolvedTrailingWidth(std::optional<double> stored, double readerWidth, double otherColumns);
    // The same for QML: a null or non-numeric stored value is no stored width.
    Q_INVOKABLE static double trailingWidth(const QVariant& stored, double readerWidth, double otherColumns);

signals:
    void sidebarChanged();
    void trailingChanged();

private:
    std::optional<double> sidebar_;
    std::optional<double> trailing_;
};

}  // namespace quillar

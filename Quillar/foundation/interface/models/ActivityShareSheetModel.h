#pragma once
// The share card for files: save a copy in a folder, show the file in the file manager, or open it with the
// default application. Its size follows the window like every card; finishing it, whatever happened, reports
// completion to its owner.
#include <QObject>
#include <QSizeF>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace quillar {

class ActivityShareSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QUrl> items READ items WRITE setItems NOTIFY itemsChanged)
    Q_PROPERTY(QStringList itemNames READ itemNames NOTIFY itemsChanged)
    Q_PROPERTY(QSizeF windowSize READ windowSize WRITE setWindowSize NOTIFY preferredSizeChanged)
    Q_PROPERTY(double preferredWidth READ preferredWidth NOTIFY preferredSizeChanged)
    Q_PROPERTY(double preferredHeight READ preferredHeight NOTIFY preferredSizeChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)  // the outcome of the last action, for the card

public:
    explicit ActivityShareSheetModel(QObject* parent = nullptr);

    QList<QUrl> items() const { return items_; }
    void setItems(const QList<QUrl>& items);
    QStringList itemNames() const;
    QSizeF windowSize() const { return windowSize_; }
    void setWindowSize(QSizeF size);
    double preferredWidth() const;
    double preferredHeight() const;
    QString status() const { return status_; }

    // Copies every item into the folder; an existing file of the same name is never replaced. Answers success.
    Q_INVOKABLE bool saveCopies(const QUrl& folder);
    Q_INVOKABLE bool showInFileManager();
    Q_INVOKABLE bool openWithDefaultApplication();
    // The user is done (shared, cancelled or failed alike).
    Q_INVOKABLE void finish() { emit completed(); }

signals:
    void itemsChanged();
    void preferredSizeChanged();
    void statusChanged();
    void completed();

private:
    void setStatus(const std::string& key, const QString& detail = {});

    QList<QUrl> items_;
    QSizeF windowSize_;
    QString status_;
};

}  // namespace quillar

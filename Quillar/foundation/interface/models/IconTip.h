#pragma once
// The hover tip of an icon-only control: its name and, when its command has a key binding, the first chord
// ("Highlight (⌘H)"). The tip follows the user's own bindings.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quillar {

class IconTip : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY textChanged)
    Q_PROPERTY(QString action READ action WRITE setAction NOTIFY textChanged)  // the command's identifier, or empty
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    explicit IconTip(QObject* parent = nullptr);

    QString title() const { return title_; }
    void setTitle(const QString& title);
    QString action() const { return action_; }
    void setAction(const QString& action);
    QString text() const;

signals:
    void textChanged();

private:
    QString title_;
    QString action_;
};

}  // namespace quillar

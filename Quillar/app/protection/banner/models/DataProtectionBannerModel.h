#pragma once
// What the data-protection banner shows: the earliest integrity hold (unless the user closed the banner), its
// reason, the number of holds when there are several, and the one action its kind offers: confirm the deletion a
// breaker stopped, or look for a copy to recover (a progress indicator while the backup looks or restores).
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace quillar {

class QuillarDataProtectionCenter;

class DataProtectionBannerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString reason READ reason NOTIFY changed)
    Q_PROPERTY(int holdCount READ holdCount NOTIFY changed)
    Q_PROPERTY(bool showsCount READ showsCount NOTIFY changed)
    Q_PROPERTY(Action action READ action NOTIFY changed)
    Q_PROPERTY(QString actionTitle READ actionTitle NOTIFY changed)
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY changed)
    Q_PROPERTY(QString closeLabel READ closeLabel CONSTANT)

public:
    enum Action { None, ConfirmDeletion, Recover };
    Q_ENUM(Action)

    explicit DataProtectionBannerModel(QObject* parent = nullptr);
    ~DataProtectionBannerModel() override;

    bool shown() const;
    QString title() const;
    QString reason() const;
    int holdCount() const;
    bool showsCount() const { return holdCount() >= 2; }
    Action action() const;
    QString actionTitle() const;
    bool showsProgress() const;
    QString closeLabel() const;

    Q_INVOKABLE void performAction();
    Q_INVOKABLE void close();

signals:
    void changed();

private:
    std::uint64_t observer_ = 0;
};

}  // namespace quillar

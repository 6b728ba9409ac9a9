#pragma once
// The warning that a stroke just written in reading mode was not kept (no row it could be tied to). The reading-mode
// view owns one and calls show() after handling new strokes whenever one of them was not stored; the badge over the
// reading column shows while isShown holds: from the first show() until four seconds after the last. Each show() is
// also announced to assistive technology when it is running. (Desktops have no warning haptics.) Main thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <functional>
#include <memory>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

class MainQueue;
class ScheduledWork;

class ReadingInkNotKeptNotice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isShown READ isShown NOTIFY isShownChanged)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY shownCountChanged)
    Q_PROPERTY(QString text READ text CONSTANT)
    // The item the announcement is raised on (the badge sets itself).
    Q_PROPERTY(QObject* alertTarget READ alertTarget WRITE setAlertTarget NOTIFY alertTargetChanged)

public:
    static constexpr std::uint64_t lingerNanoseconds = 4'000'000'000;
    static constexpr const char* textKey = "reader.ink.not_kept";

    explicit ReadingInkNotKeptNotice(QObject* parent = nullptr);
    // The hide is timed on `queue`.
    explicit ReadingInkNotKeptNotice(MainQueue& queue, QObject* parent = nullptr);
    ~ReadingInkNotKeptNotice() override;

    bool isShown() const { return isShown_; }
    int shownCount() const { return shownCount_; }
    QString text() const;
    QObject* alertTarget() const { return alertTarget_.data(); }
    void setAlertTarget(QObject* target);

    // Shows the badge (animated in only when hidden), announces the text and restarts the four seconds.
    Q_INVOKABLE void show();

    // Whether assistive technology is running, and how a text is announced (an alert event on the target). Tests
    // replace them.
    std::function<bool()> isAssistiveTechnologyActive;
    std::function<void(const QString&)> announce;

signals:
    void isShownChanged();
    void shownCountChanged();
    void alertTargetChanged();

private:
    MainQueue& queue_;
    bool isShown_ = false;
    int shownCount_ = 0;
    std::shared_ptr<ScheduledWork> hideTask_;
    QPointer<QObject> alertTarget_;
};

}  // namespace quillar

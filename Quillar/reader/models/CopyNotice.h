#pragma once
// The transient notice over the window that confirms a copy or a quick result ("Citation copied"): a text shown
// for a few seconds, announced to assistive technology by the overlay that draws it. A newer notice replaces the
// text and restarts the time. Main thread only; the hide runs on the main queue.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <string>

#include "Quillar/foundation/concurrency/Clock.h"

class QQmlEngine;
class QJSEngine;

namespace quillar {

class ScheduledWork;

class CopyNotice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool isVisible READ isVisible NOTIFY changed)

public:
    explicit CopyNotice(QObject* parent);
    ~CopyNotice() override;

    // The application's one notice, made on first use on the main thread.
    static CopyNotice& shared();
    static CopyNotice* create(QQmlEngine*, QJSEngine*);

    // Shows `text` and hides it once `duration` has passed, calling off an earlier pending hide.
    void show(const std::string& text, Duration duration);
    Q_INVOKABLE void hide();

    QString text() const { return text_; }
    bool isVisible() const { return isVisible_; }

signals:
    void changed();
    // A new text came up: the overlay announces it.
    void announced(const QString& text);

private:
    QString text_;
    bool isVisible_ = false;
    std::shared_ptr<ScheduledWork> pendingHide_;
};

}  // namespace quillar

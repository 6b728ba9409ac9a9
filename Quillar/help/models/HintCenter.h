#pragma once
// The hint centre: small banners that teach a feature at the right moment. This build has no hints yet: the centre
// notes the launch and stays idle, so it never covers the screen.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "Quillar/foundation/interface/models/QmlSingleton.h"

class QQmlEngine;
class QJSEngine;

namespace quillar {

class OnboardingStore;

class HintCenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isShowingHint READ isShowingHint NOTIFY changed)
    Q_PROPERTY(QString hintText READ hintText NOTIFY changed)

public:
    static HintCenter& shared() { return sharedInstance<HintCenter>(); }
    static HintCenter* create(QQmlEngine*, QJSEngine*) { return qmlSharedInstance<HintCenter>(); }

    // Once per process.
    void noteLaunch(OnboardingStore& onboarding);
    void installActivityRecognizers();
    bool hasNotedLaunch() const { return notedLaunch_; }
    bool isShowingHint() const { return false; }
    QString hintText() const { return {}; }

signals:
    void changed();

private:
    friend HintCenter& sharedInstance<HintCenter>();
    HintCenter() = default;
    bool notedLaunch_ = false;
};

}  // namespace quillar

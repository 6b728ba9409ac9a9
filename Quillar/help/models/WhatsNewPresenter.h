#pragma once
// The what's-new cards of a new version. This build ships no cards, so nothing is ever due; the presenter still
// answers the root view's questions so that its retry loop ends at once.
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "Quillar/foundation/interface/models/QmlSingleton.h"
#include "Quillar/help/WhatsNewPresenting.h"

class QQmlEngine;
class QJSEngine;

namespace quillar {

class WhatsNewPresenter : public QObject, public WhatsNewPresenting {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isPresented READ isPresented WRITE setPresented NOTIFY changed)
    Q_PROPERTY(int cardCount READ cardCount NOTIFY changed)

public:
    static WhatsNewPresenter& shared() { return sharedInstance<WhatsNewPresenter>(); }
    static WhatsNewPresenter* create(QQmlEngine*, QJSEngine*) { return qmlSharedInstance<WhatsNewPresenter>(); }

    bool hasCards() const override { return cardCount_ > 0; }
    bool isPresented() const override { return presented_; }
    void presentIfReady() override;
    int cardCount() const { return cardCount_; }
    void setPresented(bool presented);

    // Decides once which cards are due; none in this build.
    void evaluate(bool onboardingCompleted);
    Q_INVOKABLE void markSeen();

signals:
    void changed();

private:
    friend WhatsNewPresenter& sharedInstance<WhatsNewPresenter>();
    WhatsNewPresenter() = default;
    int cardCount_ = 0;
    bool presented_ = false;
};

}  // namespace quillar

#pragma once
// The what's-new cards of a new version. This build ships no cards, so nothing is ever due; the presenter still
// answers the root view's questions so that its retry loop ends at once. A card's button leaves its action in
// `requestedAction`, which the library screen takes and resets.
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "Quillar/foundation/interface/models/QmlSingleton.h"
#include "Quillar/help/WhatsNewCard.h"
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

    std::optional<WhatsNewCard::Action> requestedAction() const { return requestedAction_; }
    // Sends requestedActionChanged for every value set, also one equal to the current.
    void setRequestedAction(std::optional<WhatsNewCard::Action> action);

signals:
    void changed();
    void requestedActionChanged();

private:
    friend WhatsNewPresenter& sharedInstance<WhatsNewPresenter>();
    WhatsNewPresenter() = default;
    int cardCount_ = 0;
    bool presented_ = false;
    std::optional<WhatsNewCard::Action> requestedAction_;
};

}  // namespace quillar

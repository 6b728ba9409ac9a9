#include "Quillar/help/models/WhatsNewPresenter.h"

namespace quillar {

void WhatsNewPresenter::presentIfReady() {
    if (hasCards() && !presented_) setPresented(true);
}

void WhatsNewPresenter::setPresented(bool presented) {
    if (presented == presented_) return;
    presented_ = presented;
    emit changed();
}

void WhatsNewPresenter::evaluate(bool) {}

void WhatsNewPresenter::markSeen() {
    if (cardCount_ == 0) return;
    cardCount_ = 0;
    emit changed();
}

void WhatsNewPresenter::setRequestedAction(std::optional<WhatsNewCard::Action> action) {
    requestedAction_ = action;
    emit requestedActionChanged();
}

}  // namespace quillar

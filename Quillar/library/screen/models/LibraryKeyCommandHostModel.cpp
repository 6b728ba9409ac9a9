#include "Quillar/library/screen/models/LibraryKeyCommandHostModel.h"

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/settings/models/KeyCommandCenter.h"

namespace quillar {

LibraryKeyCommandHostModel::LibraryKeyCommandHostModel(QObject* parent)
    : LibraryKeyCommandHostModel(KeyCommandCenter::shared(), parent) {}

LibraryKeyCommandHostModel::LibraryKeyCommandHostModel(KeyCommandCenter& center, QObject* parent)
    : QObject(parent), center_(center) {}

void LibraryKeyCommandHostModel::setScreen(LibraryScreenModel* screen) {
    if (screen_ == screen) return;
    screen_ = screen;
    emit screenChanged();
}

void LibraryKeyCommandHostModel::appear() {
    appeared_ = true;
    center_.setLibraryHandler([screen = screen_](KeyAction action) {
        if (screen) screen->flows().performKeyAction(action);
    });
    center_.setLibraryIsCovered(isCovered_);
}

void LibraryKeyCommandHostModel::setIsCovered(bool covered) {
    if (isCovered_ == covered) return;
    isCovered_ = covered;
    emit isCoveredChanged();
    if (appeared_) center_.setLibraryIsCovered(covered);
}

void LibraryKeyCommandHostModel::setIsInFront(bool inFront) {
    if (isInFront_ == inFront) return;
    isInFront_ = inFront;
    emit isInFrontChanged();
    if (!appeared_ || !inFront || !center_.owesLibrarySearchFocus()) return;
    center_.setOwesLibrarySearchFocus(false);
    MainQueue::shared().postAfter(searchFocusDelay, [screen = screen_] {
        if (screen) screen->flows().focusLibrarySearch();
    });
}

}  // namespace quillar

#pragma once
// The library's part in the keyboard commands while its screen is alive: when it appears it makes the screen's key
// actions the key-command centre's library handler and mirrors whether the library is covered; when the library
// comes to the front owing a search focus (a reader asked for a library search), it clears the debt and focuses
// the search field 0.35 s later. The handler stays registered until a newer host replaces it.
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <chrono>

#include "Quillar/library/screen/models/LibraryScreenModel.h"

namespace quillar {

class KeyCommandCenter;

class LibraryKeyCommandHostModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillar::LibraryScreenModel* screen READ screen WRITE setScreen NOTIFY screenChanged)
    Q_PROPERTY(bool isCovered READ isCovered WRITE setIsCovered NOTIFY isCoveredChanged)
    Q_PROPERTY(bool isInFront READ isInFront WRITE setIsInFront NOTIFY isInFrontChanged)

public:
    static constexpr auto searchFocusDelay = std::chrono::milliseconds(350);

    // Over the shared centre.
    explicit LibraryKeyCommandHostModel(QObject* parent = nullptr);
    LibraryKeyCommandHostModel(KeyCommandCenter& center, QObject* parent = nullptr);

    LibraryScreenModel* screen() const { return screen_.data(); }
    void setScreen(LibraryScreenModel* screen);
    bool isCovered() const { return isCovered_; }
    void setIsCovered(bool covered);
    bool isInFront() const { return isInFront_; }
    void setIsInFront(bool inFront);

    // The host is on screen: its screen's actions become the library handler and the covered flag is mirrored.
    // Changes before it appeared are its first values, not changes.
    Q_INVOKABLE void appear();

signals:
    void screenChanged();
    void isCoveredChanged();
    void isInFrontChanged();

private:
    KeyCommandCenter& center_;
    QPointer<LibraryScreenModel> screen_;
    bool isCovered_ = false;
    bool isInFront_ = true;
    bool appeared_ = false;
};

}  // namespace quillar

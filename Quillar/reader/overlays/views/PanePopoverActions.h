#pragma once
// What the buttons of a pane's popover card do, handed to the card's QML as its `actions`: the pane's own
// callbacks, each optional (a card shows no button for a missing one).
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace quillar {

class PanePopoverActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the pane")
    Q_PROPERTY(bool canPin READ canPin CONSTANT)
    Q_PROPERTY(bool canJump READ canJump CONSTANT)
    Q_PROPERTY(bool canOpen READ canOpen CONSTANT)
    Q_PROPERTY(bool canSearch READ canSearch CONSTANT)

public:
    explicit PanePopoverActions(QObject* parent = nullptr) : QObject(parent) {}

    std::function<void()> onPin;
    std::function<void()> onJump;
    std::function<void(const QString&)> onOpen;
    std::function<void(const QString&)> onSearch;

    bool canPin() const { return static_cast<bool>(onPin); }
    bool canJump() const { return static_cast<bool>(onJump); }
    bool canOpen() const { return static_cast<bool>(onOpen); }
    bool canSearch() const { return static_cast<bool>(onSearch); }

    Q_INVOKABLE void pin() const {
        if (onPin) onPin();
    }
    Q_INVOKABLE void jump() const {
        if (onJump) onJump();
    }
    Q_INVOKABLE void open(const QString& documentID) const {
        if (onOpen) onOpen(documentID);
    }
    Q_INVOKABLE void search(const QString& query) const {
        if (onSearch) onSearch(query);
    }
};

}  // namespace quillar

#pragma once
// The one application-wide hub of keyboard commands, as far as the library takes part: the library's command
// handler, whether the library is covered by a sheet or dialog (its commands then wait), the search focus the
// library owes when a reader asked for a library search, and the dispatch of an action to the handler. The
// library's shortcuts are its actions' current chords as key sequences. Main thread only.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

#include "Quillar/foundation/interface/models/QmlSingleton.h"
#include "Quillar/settings/KeyAction.h"
#include "Quillar/settings/ReaderPointerRequest.h"

class QQmlEngine;
class QJSEngine;

namespace quillar {

class KeyBindings;

class KeyCommandCenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool libraryIsCovered READ libraryIsCovered WRITE setLibraryIsCovered NOTIFY libraryIsCoveredChanged)
    Q_PROPERTY(bool owesLibrarySearchFocus READ owesLibrarySearchFocus WRITE setOwesLibrarySearchFocus
                   NOTIFY owesLibrarySearchFocusChanged)
    // One entry per action that has a chord: {action: raw value, sequences: key sequences, plain: true when a
    // sequence has neither Ctrl nor Alt (it must not take keys from a text field)}.
    Q_PROPERTY(QVariantList libraryShortcuts READ libraryShortcuts NOTIFY shortcutsChanged)
    // The window's own commands, which a desktop menu bar would carry: quitting (["Ctrl+Q"]) and closing the
    // window (["Ctrl+W"]). They are fixed, not bindings; a chord that a keyboard command is bound to stays that
    // command's, and the window command then has none.
    Q_PROPERTY(QVariantList quitShortcuts READ quitShortcuts NOTIFY shortcutsChanged)
    Q_PROPERTY(QVariantList closeWindowShortcuts READ closeWindowShortcuts NOTIFY shortcutsChanged)

public:
    using Handler = std::function<void(KeyAction)>;

    // What the open reader offers, as its commands need to know; none while no reader is shown.
    struct ReaderState {
        bool isReadingMode = false;
        bool findOpen = false;
        bool isCovered = false;
        bool offersTranslationDictionary = false;
        bool offersSelectionTranslation = false;
        bool operator==(const ReaderState&) const = default;
    };

    static KeyCommandCenter& shared() { return sharedInstance<KeyCommandCenter>(); }
    static KeyCommandCenter* create(QQmlEngine*, QJSEngine*) { return qmlSharedInstance<KeyCommandCenter>(); }
    // Over its own bindings (tests); the shared centre uses the shared bindings.
    explicit KeyCommandCenter(KeyBindings& bindings, QObject* parent = nullptr);

    // Replaces the library's handler (the previous one is released).
    void setLibraryHandler(Handler handler) { libraryHandler_ = std::move(handler); }
    bool hasLibraryHandler() const { return static_cast<bool>(libraryHandler_); }
    bool libraryIsCovered() const { return libraryIsCovered_; }
    // Writes (and notifies) only a different value.
    void setLibraryIsCovered(bool covered);
    bool owesLibrarySearchFocus() const { return owesLibrarySearchFocus_; }
    void setOwesLibrarySearchFocus(bool owes);

    // Performs the action through the library's handler unless the library is covered; false when it was not
    // performed (covered, or no handler).
    bool dispatch(KeyAction action);
    // By the action's raw value; an unknown name does nothing.
    Q_INVOKABLE bool dispatch(const QString& actionRawValue);

    QVariantList libraryShortcuts() const;
    QVariantList quitShortcuts() const;
    QVariantList closeWindowShortcuts() const;

    const std::optional<ReaderState>& readerState() const { return readerState_; }
    // Publishes (and notifies) only a different state.
    void setReaderState(std::optional<ReaderState> state);
    // Hands a request to the reader at once, through `pointerRequests`.
    void sendPointerRequest(const ReaderPointerRequest& request) { emit pointerRequests(request); }

    void resetForTesting();

signals:
    void libraryIsCoveredChanged();
    void owesLibrarySearchFocusChanged();
    void shortcutsChanged();
    void readerStateChanged();
    void pointerRequests(const quillar::ReaderPointerRequest& request);

private:
    friend KeyCommandCenter& sharedInstance<KeyCommandCenter>();
    KeyCommandCenter();

    // The chord's sequence, unless a keyboard command is bound to it.
    QVariantList windowShortcut(const KeyChord& chord) const;

    KeyBindings& bindings_;
    Handler libraryHandler_;
    bool libraryIsCovered_ = false;
    bool owesLibrarySearchFocus_ = false;
    std::optional<ReaderState> readerState_;
};

}  // namespace quillar

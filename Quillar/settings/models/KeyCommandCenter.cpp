#include "Quillar/settings/models/KeyCommandCenter.h"

#include <QStringList>
#include <QVariantMap>

#include "Quillar/settings/models/KeyBindings.h"

namespace quillar {

KeyCommandCenter::KeyCommandCenter() : KeyCommandCenter(KeyBindings::shared()) {}

KeyCommandCenter::KeyCommandCenter(KeyBindings& bindings, QObject* parent) : QObject(parent), bindings_(bindings) {
    connect(&bindings_, &KeyBindings::mapChanged, this, &KeyCommandCenter::shortcutsChanged);
}

void KeyCommandCenter::setLibraryIsCovered(bool covered) {
    if (libraryIsCovered_ == covered) return;
    libraryIsCovered_ = covered;
    emit libraryIsCoveredChanged();
}

void KeyCommandCenter::setOwesLibrarySearchFocus(bool owes) {
    if (owesLibrarySearchFocus_ == owes) return;
    owesLibrarySearchFocus_ = owes;
    emit owesLibrarySearchFocusChanged();
}

void KeyCommandCenter::setReaderState(std::optional<ReaderState> state) {
    if (readerState_ == state) return;
    readerState_ = state;
    emit readerStateChanged();
}

bool KeyCommandCenter::dispatch(KeyAction action) {
    if (libraryIsCovered_ || !libraryHandler_) return false;
    // A copy: the handler may replace itself while it runs.
    auto handler = libraryHandler_;
    handler(action);
    return true;
}

bool KeyCommandCenter::dispatch(const QString& actionRawValue) {
    const auto action = keyActionFromRawValue(actionRawValue.toStdString());
    return action && dispatch(*action);
}

QVariantList KeyCommandCenter::libraryShortcuts() const {
    QVariantList entries;
    for (const auto& spec : keyActionSpecs()) {
        // A paper's commands are the reader's: the library takes none of their keys.
        if (spec.scope != KeyScope::app && spec.scope != KeyScope::library) continue;
        QStringList sequences;
        bool plain = false;
        for (const auto& chord : bindings_.binding(spec.id)) {
            const auto sequence = keySequenceText(chord);
            if (sequence.empty()) continue;
            sequences.append(QString::fromStdString(sequence));
            if (!chord.command && !chord.control && !chord.option) plain = true;
        }
        if (sequences.isEmpty()) continue;
        entries.append(QVariantMap{{"action", QString::fromUtf8(spec.rawValue)},
                                   {"sequences", sequences},
                                   {"plain", plain}});
    }
    return entries;
}

QVariantList KeyCommandCenter::windowShortcut(const KeyChord& chord) const {
    const auto sequence = QString::fromStdString(keySequenceText(chord));
    for (const auto& spec : keyActionSpecs())
        for (const auto& bound : bindings_.binding(spec.id))
            if (QString::fromStdString(keySequenceText(bound)).compare(sequence, Qt::CaseInsensitive) == 0) return {};
    return {sequence};
}

QVariantList KeyCommandCenter::quitShortcuts() const { return windowShortcut(KeyChord{"Q", true}); }

QVariantList KeyCommandCenter::closeWindowShortcuts() const { return windowShortcut(KeyChord{"W", true}); }

void KeyCommandCenter::resetForTesting() {
    libraryHandler_ = {};
    setLibraryIsCovered(false);
    setOwesLibrarySearchFocus(false);
    setReaderState(std::nullopt);
}

}  // namespace quillar

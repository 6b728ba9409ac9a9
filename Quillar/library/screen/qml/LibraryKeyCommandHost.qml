import QtQuick
import Quillar.Library
import Quillar.Settings

// The library's keyboard commands while the library screen lives: a shortcut for each library action's current
// chords (⌘ is Ctrl here), handed to the key-command centre, which performs it unless the library is covered. A
// chord without Ctrl or Alt leaves a focused text field its keys.
Item {
    id: root

    // The window's one screen model: a model of its own would bring a second library model and its workers.
    required property LibraryScreenModel screen

    objectName: "library.keyCommandHost"

    LibraryKeyCommandHostModel {
        id: host
        screen: root.screen
        isCovered: root.screen.isCovered
        isInFront: root.screen.isInFront
    }
    Component.onCompleted: host.appear()

    Repeater {
        model: KeyCommandCenter.libraryShortcuts
        delegate: Item {
            id: entry
            required property var modelData
            Shortcut {
                objectName: "library.shortcut." + entry.modelData.action
                sequences: entry.modelData.sequences
                context: Qt.WindowShortcut
                enabled: !(entry.modelData.plain && root.Window.activeFocusItem instanceof TextInput)
                onActivated: KeyCommandCenter.dispatch(entry.modelData.action)
            }
        }
    }
}

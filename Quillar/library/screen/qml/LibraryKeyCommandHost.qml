import QtQuick
import Quillar.Library
import Quillar.Settings

// The library's keyboard commands while the library screen lives: a shortcut for each library action's current
// chords (⌘ is Ctrl here), handed to the key-command centre, which performs it unless the library is covered. A
// chord without Ctrl or Alt leaves a focused text field its keys.
Item {
    id: root

    // The window passes its screen; alone (in a preview) the view makes one of its own.
    property LibraryScreenModel screen: LibraryScreenModel {}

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

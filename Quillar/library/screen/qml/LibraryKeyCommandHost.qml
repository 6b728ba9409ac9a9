import QtQuick
import QtQml.Models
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

    Instantiator {
        model: KeyCommandCenter.libraryShortcuts
        delegate: Shortcut {
            required property var modelData
            objectName: "library.shortcut." + modelData.action
            sequences: modelData.sequences
            context: Qt.WindowShortcut
            enabled: !(modelData.plain && root.Window.activeFocusItem instanceof TextInput)
            onActivated: KeyCommandCenter.dispatch(modelData.action)
        }
    }
}

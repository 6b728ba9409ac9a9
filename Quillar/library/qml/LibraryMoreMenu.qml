import QtQuick
import QtQuick.Controls
import Quillar.Library

// The library's more menu with its sync submenu. Built each time it opens from the screen's item lists; the
// arrow keys move through it and Return chooses.
Menu {
    id: root

    required property LibraryScreenModel screen

    objectName: "library.moreMenu"

    // A separator, a line of text, or an item that runs the control.
    function make(menu, descriptor) {
        if (descriptor.role === "divider")
            return separator.createObject(menu)
        if (descriptor.role === "text")
            return textLine.createObject(menu, { descriptor: descriptor })
        return action.createObject(menu, { descriptor: descriptor })
    }
    function fill(menu, descriptors) {
        while (menu.count > 0)
            menu.takeItem(0).destroy()
        for (const d of descriptors)
            menu.addItem(root.make(menu, d))
    }
    function rebuild() {
        root.fill(root, root.screen.moreMenu)
        root.addMenu(syncMenu.createObject(root))
    }
    onAboutToShow: root.rebuild()

    Component {
        id: separator
        MenuSeparator {}
    }
    Component {
        id: textLine
        MenuItem {
            property var descriptor
            objectName: "library.menu." + descriptor.id
            text: descriptor.title
            enabled: false
        }
    }
    Component {
        id: action
        MenuItem {
            property var descriptor
            objectName: "library.menu." + descriptor.id
            text: descriptor.title
            icon.name: descriptor.iconName
            enabled: descriptor.enabled
            onTriggered: root.screen.perform(descriptor.id)
        }
    }
    Component {
        id: syncMenu
        Menu {
            id: sync
            objectName: "library.syncMenu"
            title: root.screen.syncMenu.title
            enabled: root.screen.syncMenu.enabled
            icon.name: root.screen.syncMenu.iconName
            onAboutToShow: root.fill(sync, root.screen.syncMenuItems)
            Component.onCompleted: root.fill(sync, root.screen.syncMenuItems)
        }
    }
}

import QtQuick
import QtQuick.Controls
import Quillar.Library

// The view's own ids are read inside its components and delegates; qmllint 6.4 does not follow ids across a
// component boundary, though the engine does.
// qmllint disable unqualified

// The library's more menu with its sync submenu. Built each time it opens from the screen's item lists; the
// arrow keys move through it and Return chooses.
Menu {
    id: root

    // The window's one screen model: a model of its own would bring a second library model and its workers.
    required property LibraryScreenModel screen

    property Menu syncSubmenu: null

    objectName: "library.moreMenu"

    // A separator, a line of text, or an item that runs the control.
    function make(menu, descriptor) {
        if (descriptor.role === "divider")
            return separator.createObject(menu.contentItem)
        if (descriptor.role === "text")
            return textLine.createObject(menu.contentItem, { descriptor: descriptor })
        return action.createObject(menu.contentItem, { descriptor: descriptor })
    }
    // The items go; the sync submenu is made once and only taken out.
    function fill(menu, descriptors) {
        while (menu.count > 0) {
            if (menu.itemAt(0).subMenu)
                menu.takeMenu(0)
            else
                menu.takeItem(0).destroy()
        }
        for (const d of descriptors)
            menu.addItem(root.make(menu, d))
    }
    function rebuild() {
        root.fill(root, root.screen.moreMenu)
        if (!root.syncSubmenu)
            root.syncSubmenu = syncMenu.createObject(root.contentItem)
        root.addMenu(root.syncSubmenu)
    }
    onAboutToShow: root.rebuild()

    Component {
        id: separator
        MenuSeparator {}
    }
    Component {
        id: textLine
        MenuItem {
            id: line
            property var descriptor
            objectName: "library.menu." + line.descriptor.id
            text: line.descriptor.title
            enabled: false
        }
    }
    Component {
        id: action
        MenuItem {
            id: item
            property var descriptor
            objectName: "library.menu." + item.descriptor.id
            text: item.descriptor.title
            icon.name: item.descriptor.iconName
            enabled: item.descriptor.enabled
            onTriggered: root.screen.perform(item.descriptor.id)
        }
    }
    Component {
        id: syncMenu
        Menu {
            id: sync
            objectName: "library.syncMenu"
            title: root.screen.syncMenu.title
            enabled: root.screen.syncMenu.enabled
            onAboutToShow: root.fill(sync, root.screen.syncMenuItems)
            Component.onCompleted: root.fill(sync, root.screen.syncMenuItems)
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Fusion.impl
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Library

// The view's own ids are read inside its components and delegates; qmllint 6.4 does not follow ids across a
// component boundary, though the engine does.
// qmllint disable unqualified

// The documents column's toolbar: the leading group (sidebar toggle, resume open papers with their count), the
// search field, then Done while selecting or notes search, the sort menu and the more menu.
ToolBar {
    id: root

    // The window's one screen model: a model of its own would bring a second library model and its workers.
    required property LibraryScreenModel screen

    // The search field was submitted (return in the field).
    signal searchSubmitted()

    objectName: "library.toolbar"

    RowLayout {
        anchors.fill: parent
        spacing: 4

        // Each Repeater sits in a positioner of its own: a layout still holding a delegate the Repeater has just
        // replaced reads the freed item as it rearranges (Qt 6.4).
        Row {
            // A layout would squeeze a plain Row to nothing; its controls keep their width.
            Layout.minimumWidth: implicitWidth
            spacing: 4
            Repeater {
                model: root.screen.toolbarLeading
                delegate: LibraryControlButton {
                    id: leadingControl
                    required property var modelData
                    descriptor: modelData
                    iconSide: root.screen.toolbarIconSide
                    onClicked: root.screen.perform(leadingControl.modelData.id)

                    OpenDocumentsCountBadge {
                        visible: leadingControl.modelData.id === "resumeOpenDocuments"
                        count: root.screen.openDocumentsCount
                        anchors.top: parent.top
                        anchors.right: parent.right
                    }
                }
            }
        }
        Item { Layout.fillWidth: true }
        // The field yields its width to the controls in a narrow window, down to a usable minimum; the controls
        // keep theirs.
        PaperSearchField {
            id: searchField
            objectName: "library.searchField"
            Layout.fillWidth: true
            Layout.minimumWidth: 140
            Layout.maximumWidth: searchField.implicitWidth
            identifier: "library-search"
            prompt: QuillarText.localized("library.search_prompt")
            tracksPresentation: true
            isPresented: root.screen.isSearchPresented
            onIsPresentedChanged: root.screen.isSearchPresented = searchField.isPresented
            text: root.screen.searchQuery
            onTextChanged: root.screen.setSearchQuery(searchField.text)
            onSubmitted: root.searchSubmitted()
        }
        Row {
            // A layout would squeeze a plain Row to nothing; its controls keep their width.
            Layout.minimumWidth: implicitWidth
            spacing: 4
            Repeater {
                model: root.screen.toolbarTrailing
                delegate: LibraryControlButton {
                    id: trailingControl
                    required property var modelData
                    descriptor: modelData
                    iconSide: root.screen.toolbarIconSide
                    onClicked: {
                        const id = trailingControl.modelData.id
                        if (id === "sortMenu") sortMenu.popup(trailingControl, 0, trailingControl.height)
                        else if (id === "moreMenu") moreMenu.popup(trailingControl, 0, trailingControl.height)
                        else root.screen.perform(id)
                    }
                }
            }
        }
    }

    Menu {
        id: sortMenu
        objectName: "library.sortMenu"
        // One item per offered order, made as the menu opens.
        onAboutToShow: {
            while (sortMenu.count > 0)
                sortMenu.takeItem(0).destroy()
            for (const d of root.screen.sortMenu)
                sortMenu.addItem(sortItem.createObject(sortMenu.contentItem, { descriptor: d }))
        }
    }
    Component {
        id: sortItem
        // One order of several: a radio mark, not a check box.
        MenuItem {
            id: item
            property var descriptor
            objectName: "library.sort." + item.descriptor.id
            text: item.descriptor.title
            checkable: true
            checked: item.descriptor.checked
            onTriggered: root.screen.chooseSortOrder(item.descriptor.id)
            indicator: RadioIndicator {
                x: item.mirrored ? item.width - width - item.rightPadding : item.leftPadding
                y: item.topPadding + (item.availableHeight - height) / 2
                control: item
            }
        }
    }
    LibraryMoreMenu {
        id: moreMenu
        screen: root.screen
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Library

// The documents column's toolbar: the leading group (sidebar toggle, resume open papers with their count), the
// search field, then Done while selecting or notes search, the sort menu and the more menu.
ToolBar {
    id: root

    required property LibraryScreenModel screen

    objectName: "library.toolbar"

    RowLayout {
        anchors.fill: parent
        spacing: 4

        Repeater {
            model: root.screen.toolbarLeading
            delegate: LibraryControlButton {
                required property var modelData
                descriptor: modelData
                iconSide: root.screen.toolbarIconSide
                onClicked: root.screen.perform(modelData.id)

                OpenDocumentsCountBadge {
                    visible: modelData.id === "resumeOpenDocuments"
                    count: root.screen.openDocumentsCount
                    anchors.top: parent.top
                    anchors.right: parent.right
                }
            }
        }
        Item { Layout.fillWidth: true }
        PaperSearchField {
            objectName: "library.searchField"
            identifier: "library-search"
            prompt: QuillarText.localized("library.search_prompt")
            tracksPresentation: true
            isPresented: root.screen.isSearchPresented
            onIsPresentedChanged: root.screen.isSearchPresented = isPresented
            text: root.screen.model.searchQuery
            onTextChanged: root.screen.setSearchQuery(text)
        }
        Repeater {
            model: root.screen.toolbarTrailing
            delegate: LibraryControlButton {
                required property var modelData
                descriptor: modelData
                iconSide: root.screen.toolbarIconSide
                onClicked: {
                    if (modelData.id === "sortMenu") sortMenu.popup(this, 0, height)
                    else if (modelData.id === "moreMenu") moreMenu.popup(this, 0, height)
                    else root.screen.perform(modelData.id)
                }
            }
        }
    }

    Menu {
        id: sortMenu
        objectName: "library.sortMenu"
        Repeater {
            model: root.screen.sortMenu
            delegate: MenuItem {
                required property var modelData
                text: modelData.title
                checkable: true
                checked: modelData.checked
                onTriggered: root.screen.chooseSortOrder(modelData.id)
            }
        }
    }
    LibraryMoreMenu {
        id: moreMenu
        screen: root.screen
    }
}

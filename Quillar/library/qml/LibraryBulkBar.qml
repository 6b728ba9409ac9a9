import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Library

// The bar at the bottom of the documents column while documents are selected: Select all and Clear, then the
// actions on the selection.
ToolBar {
    id: root

    required property LibraryScreenModel screen

    objectName: "library.bulkBar"
    position: ToolBar.Footer

    RowLayout {
        anchors.fill: parent
        spacing: 4
        Repeater {
            model: root.screen.bulkSelectionButtons
            delegate: LibraryControlButton {
                required property var modelData
                descriptor: modelData
                iconSide: root.screen.toolbarIconSide
                onClicked: root.screen.perform(modelData.id)
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 12
        }
        Repeater {
            model: root.screen.bulkActionButtons
            delegate: LibraryControlButton {
                required property var modelData
                descriptor: modelData
                iconSide: root.screen.toolbarIconSide
                onClicked: root.screen.perform(modelData.id)
            }
        }
    }
}

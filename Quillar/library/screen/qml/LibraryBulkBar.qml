import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Library

// The view's own ids are read inside its components and delegates; qmllint 6.4 does not follow ids across a
// component boundary, though the engine does.
// qmllint disable unqualified

// The bar at the bottom of the documents column while documents are selected: Select all and Clear, then the
// actions on the selection.
ToolBar {
    id: root

    // The window's one screen model: a model of its own would bring a second library model and its workers.
    required property LibraryScreenModel screen

    objectName: "library.bulkBar"
    position: ToolBar.Footer

    RowLayout {
        anchors.fill: parent
        spacing: 4
        // Each Repeater sits in a positioner of its own (see LibraryToolbar).
        Row {
            // A layout would squeeze a plain Row to nothing; its controls keep their width.
            Layout.minimumWidth: implicitWidth
            spacing: 4
            Repeater {
                model: root.screen.bulkSelectionButtons
                delegate: LibraryControlButton {
                    id: bulkControl
                    required property var modelData
                    descriptor: modelData
                    iconSide: root.screen.toolbarIconSide
                    onClicked: root.screen.perform(bulkControl.modelData.id)
                }
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 12
        }
        Row {
            // A layout would squeeze a plain Row to nothing; its controls keep their width.
            Layout.minimumWidth: implicitWidth
            spacing: 4
            Repeater {
                model: root.screen.bulkActionButtons
                delegate: LibraryControlButton {
                    id: bulkAction
                    required property var modelData
                    descriptor: modelData
                    iconSide: root.screen.toolbarIconSide
                    onClicked: root.screen.perform(bulkAction.modelData.id)
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Library
import Quillar.Settings

// The dialog's footer is a deferred property: qmllint 6.4 does not follow the ids from inside it, though the
// engine does.
// qmllint disable unqualified

// The library screen's alerts, one at a time in one dialog: the first alert the screen's state asks for, and the
// next one after this one has closed. Return presses the default button, Escape the cancel button; the text field
// of the create-collection prompt edits the screen's new collection name.
Item {
    id: root

    property LibraryScreenModel screen
    property LibraryAlerts alerts: LibraryAlerts {
        screen: root.screen
    }
    readonly property bool dark: AppAppearanceStore.dark

    objectName: "library.alertHost"

    Connections {
        target: root.alerts
        function onPresentedChanged() {
            if (root.alerts.isPresented && !dialog.opened) dialog.open()
            else if (!root.alerts.isPresented && dialog.visible) dialog.close()
        }
    }
    Component.onCompleted: if (root.alerts.isPresented) dialog.open()

    LibraryDialog {
        id: dialog
        objectName: "library.alert"
        title: root.alerts.title
        onOpened: root.alerts.hasTextField ? field.forceActiveFocus() : body.forceActiveFocus()
        // Escape, or anything else that closes the dialog while its alert is still up, answers it with cancel.
        onClosed: {
            if (root.alerts.isPresented) root.alerts.cancel()
            root.alerts.dialogClosed()
        }

        ColumnLayout {
            id: body
            anchors.fill: parent
            objectName: "library.alert.body"
            spacing: 12
            focus: true
            Keys.onReturnPressed: root.alerts.pressDefault()
            Keys.onEnterPressed: root.alerts.pressDefault()
            Label {
                objectName: "library.alert.message"
                Layout.fillWidth: true
                visible: root.alerts.message.length > 0
                wrapMode: Text.WordWrap
                text: root.alerts.message
            }
            TextField {
                id: field
                objectName: "library.alert.field"
                Layout.fillWidth: true
                visible: root.alerts.hasTextField
                placeholderText: root.alerts.placeholder
                text: root.alerts.fieldText
                onTextEdited: root.alerts.fieldText = field.text
                Keys.onReturnPressed: root.alerts.pressDefault()
                Keys.onEnterPressed: root.alerts.pressDefault()
            }
        }

        footer: Item {
            implicitHeight: buttonRow.implicitHeight + 20
            Row {
                id: buttonRow
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.top: parent.top
                spacing: 8
                Repeater {
                    model: root.alerts.buttons
                    delegate: Button {
                        id: alertButton
                        required property var modelData
                        objectName: "library.alert.button." + alertButton.modelData.id
                        text: alertButton.modelData.title
                        enabled: alertButton.modelData.enabled
                        highlighted: alertButton.modelData.role === "default"
                        font.weight: alertButton.modelData.role === "default" ? Font.DemiBold : Font.Normal
                        palette.buttonText: alertButton.modelData.role === "destructive"
                                            ? (root.dark ? "#ff453a" : "#ff3b30") : dialog.palette.buttonText
                        onClicked: root.alerts.press(alertButton.modelData.id)
                    }
                }
            }
        }
    }
}

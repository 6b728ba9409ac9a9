import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation

// The blocking screen of a required update: it covers the window and has no way to close it; it goes when an
// evaluation no longer finds the update required.
Rectangle {
    id: root

    required property var presenter

    color: palette.window
    Accessible.role: Accessible.Dialog
    Accessible.name: QuillarText.localized("update.required.title")

    // Modal: nothing beneath takes input.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(480, root.width)
        spacing: 16

        Item {
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            Layout.topMargin: 32 - 16
            implicitHeight: 0
        }

        Button {
            objectName: "appUpdate.required.symbol"
            Layout.alignment: Qt.AlignHCenter
            display: AbstractButton.IconOnly
            flat: true
            padding: 0
            background: null
            hoverEnabled: false
            focusPolicy: Qt.NoFocus
            icon.name: SymbolIcons.name("arrow.down.circle")
            icon.width: 44
            icon.height: 44
            icon.color: root.palette.placeholderText
        }

        Label {
            objectName: "appUpdate.required.title"
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: QuillarText.localized("update.required.title")
            font.pixelSize: 22
            font.weight: Font.DemiBold
        }

        Label {
            objectName: "appUpdate.required.message"
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.presenter?.requiredMessage ?? ""
            font.pixelSize: 15
            opacity: 0.65
        }

        Button {
            objectName: "appUpdate.required.update"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            Layout.bottomMargin: 32 - 16
            highlighted: true
            text: root.presenter?.updateButtonTitle ?? ""
            onClicked: root.presenter?.performUpdate(true)
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation

// Says that a web link could not be opened (no browser took it) and offers its address to select and copy. Lies
// at the foot of the window over everything else until closed; the window stays usable around it.
Item {
    id: root

    readonly property string address: WebLinkOpener.unopenedAddress

    objectName: "webLinkNotice"
    visible: root.address.length > 0

    onVisibleChanged: if (root.visible) closeButton.forceActiveFocus()

    Rectangle {
        id: card
        objectName: "webLinkNotice.card"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: Math.min(480, root.width - 32)
        height: column.implicitHeight + 32
        radius: 10
        color: root.palette.window
        border.color: root.palette.mid

        // Presses on the card stay on the card.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 16
            spacing: 10

            Label {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: QuillarText.localized("weblink.not_opened.title")
                font.weight: Font.DemiBold
            }
            Label {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: QuillarText.localized("weblink.not_opened.body")
            }
            TextField {
                objectName: "webLinkNotice.address"
                Layout.fillWidth: true
                readOnly: true
                selectByMouse: true
                text: root.address
                Accessible.name: QuillarText.localized("weblink.not_opened.address")
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8
                Button {
                    objectName: "webLinkNotice.copy"
                    text: QuillarText.localized("weblink.copy_address")
                    onClicked: WebLinkOpener.copyUnopenedAddress()
                }
                Button {
                    id: closeButton
                    objectName: "webLinkNotice.close"
                    highlighted: true
                    text: QuillarText.localized("common.close")
                    onClicked: WebLinkOpener.dismissUnopened()
                    Keys.onEscapePressed: WebLinkOpener.dismissUnopened()
                }
            }
        }
    }
}

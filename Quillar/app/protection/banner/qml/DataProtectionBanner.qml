import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.App
import Quillar.Foundation

// The earliest integrity hold as a row on an orange-tinted card: why the paper is held, how many holds there are,
// the action its kind offers and a close button. Takes no room while there is nothing to show.
Item {
    id: root

    readonly property color orange: "#ff9500"

    implicitWidth: 520
    implicitHeight: banner.shown ? card.implicitHeight : 0
    visible: banner.shown

    DataProtectionBannerModel {
        id: banner
    }

    Rectangle {
        id: card
        objectName: "dataProtection.card"
        anchors.fill: parent
        implicitHeight: row.implicitHeight + 2 * 10
        radius: 10
        color: Qt.rgba(1, 0.584, 0, 0.12)

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            anchors.topMargin: 10
            anchors.bottomMargin: 10
            spacing: 12

            Button {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 2
                display: AbstractButton.IconOnly
                flat: true
                padding: 0
                background: null
                focusPolicy: Qt.NoFocus
                icon.name: SymbolIcons.name("lock.shield")
                icon.color: root.orange
                icon.width: 18
                icon.height: 18
                Accessible.ignored: true
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 2

                Label {
                    objectName: "dataProtection.title"
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: banner.title
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
                Label {
                    objectName: "dataProtection.reason"
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: banner.reason
                    font.pixelSize: 12
                    opacity: 0.7
                }
                Label {
                    objectName: "dataProtection.count"
                    visible: banner.showsCount
                    text: String(banner.holdCount)
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    opacity: 0.7
                    Accessible.ignored: true
                }
            }

            Item {
                Layout.minimumWidth: 8
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop | Qt.AlignRight
                spacing: 6

                Button {
                    objectName: "dataProtection.action"
                    Layout.alignment: Qt.AlignRight
                    visible: banner.action !== DataProtectionBannerModel.None && !banner.showsProgress
                    highlighted: true
                    text: banner.actionTitle
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    onClicked: banner.performAction()
                }
                QuillarBusyIndicator {
                    objectName: "dataProtection.progress"
                    Layout.alignment: Qt.AlignRight
                    Layout.preferredWidth: 24
                    Layout.preferredHeight: 24
                    visible: banner.showsProgress
                    active: true
                }
                Button {
                    objectName: "dataProtection.close"
                    Layout.alignment: Qt.AlignRight
                    display: AbstractButton.IconOnly
                    icon.name: SymbolIcons.name("xmark")
                    icon.width: 12
                    icon.height: 12
                    Accessible.name: banner.closeLabel
                    onClicked: banner.close()
                }
            }
        }
    }
}

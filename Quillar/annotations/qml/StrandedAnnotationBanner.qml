import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Annotations
import Quillar.Foundation

// The list row that warns of annotations waiting for Zozudu that cannot be sent the normal way: on an orange-tinted
// card, the symbol, the title with the counts and its detail, and an export button whose action the showing screen
// supplies (`exportRequested`). Takes no room while there is nothing to warn about.
Item {
    id: root

    // Pressed export: the host decides what exporting does.
    signal exportRequested()

    readonly property color orange: "#ff9500"

    implicitWidth: 520
    // Row insets: 6 above and below, 12 at the sides.
    implicitHeight: banner.shown ? card.implicitHeight + 12 : 0
    visible: banner.shown

    Accessible.role: Accessible.Grouping
    Accessible.name: banner.title + ". " + banner.detail

    StrandedAnnotationBannerModel {
        id: banner
    }

    Rectangle {
        id: card
        objectName: "strandedAnnotations.card"
        anchors.fill: parent
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        implicitHeight: row.implicitHeight + 2 * 10
        radius: 10
        color: Qt.rgba(1, 0.584, 0, 0.1)

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            anchors.topMargin: 10
            anchors.bottomMargin: 10
            spacing: 12

            Button {
                objectName: "strandedAnnotations.symbol"
                Layout.alignment: Qt.AlignVCenter
                display: AbstractButton.IconOnly
                flat: true
                padding: 0
                background: null
                focusPolicy: Qt.NoFocus
                icon.name: SymbolIcons.name("exclamationmark.arrow.triangle.2.circlepath")
                icon.color: root.orange
                icon.width: 17
                icon.height: 17
                Accessible.ignored: true
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignVCenter
                Layout.fillWidth: true
                spacing: 2

                Label {
                    objectName: "strandedAnnotations.title"
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: banner.title
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    Accessible.ignored: true
                }
                Label {
                    objectName: "strandedAnnotations.detail"
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: banner.detail
                    font.pixelSize: 12
                    opacity: 0.7
                    Accessible.ignored: true
                }
            }

            Item {
                Layout.minimumWidth: 8
            }

            Button {
                objectName: "strandedAnnotations.export"
                Layout.alignment: Qt.AlignVCenter
                text: banner.exportLabel
                font.pixelSize: 15
                font.weight: Font.DemiBold
                topPadding: 4
                bottomPadding: 4
                leftPadding: 10
                rightPadding: 10
                palette.buttonText: root.orange
                palette.button: Qt.rgba(1, 0.584, 0, 0.15)
                onClicked: root.exportRequested()
            }
        }
    }
}

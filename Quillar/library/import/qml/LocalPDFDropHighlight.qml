import QtQuick
import QtQuick.Controls
import Quillar.Foundation

// Covers a view while PDFs (or, with `document`, a manuscript document) are dragged over it: a dashed frame and a
// card that says what a drop does. It reacts to no pointer and is hidden from accessibility.
Item {
    id: root

    // The drag carries a manuscript document rather than PDFs.
    property bool document: false
    readonly property color accent: root.palette.highlight

    objectName: "localPDFDrop.highlight"
    implicitWidth: 520
    implicitHeight: 340
    Accessible.ignored: true

    DashedRoundedFrame {
        id: frame
        objectName: "localPDFDrop.highlight.frame"
        anchors.fill: parent
        anchors.margins: 8
        radius: 18
        lineWidth: 3
        dashLength: 10
        gapLength: 6
        fillColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.08)
        strokeColor: root.accent
    }

    Rectangle {
        id: card
        objectName: "localPDFDrop.highlight.card"
        anchors.centerIn: frame
        width: Math.max(0, Math.min(420, frame.width - 2 * 24))
        height: Math.min(content.implicitHeight + 2 * 20, Math.max(0, frame.height - 2 * 24))
        radius: 16
        color: Qt.rgba(root.palette.window.r, root.palette.window.g, root.palette.window.b, 0.92)
        border.color: Qt.rgba(root.palette.windowText.r, root.palette.windowText.g, root.palette.windowText.b, 0.08)
        clip: true

        Column {
            id: content
            anchors.centerIn: parent
            width: parent.width - 2 * 24
            spacing: 10

            Button {
                objectName: "localPDFDrop.highlight.symbol"
                anchors.horizontalCenter: parent.horizontalCenter
                display: AbstractButton.IconOnly
                flat: true
                padding: 0
                background: null
                hoverEnabled: false
                focusPolicy: Qt.NoFocus
                icon.name: SymbolIcons.name("arrow.down.doc.fill")
                icon.width: 40
                icon.height: 40
                icon.color: root.accent
            }
            Label {
                objectName: "localPDFDrop.highlight.title"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: QuillarText.localized(root.document ? "manuscript.drop.title" : "local_pdf.drop.title")
                font.pixelSize: 20
                font.weight: Font.DemiBold
            }
            Label {
                objectName: "localPDFDrop.highlight.detail"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: QuillarText.localized(root.document ? "manuscript.drop.detail" : "local_pdf.drop.detail")
                font.pixelSize: 15
                opacity: 0.65
            }
        }
    }
}

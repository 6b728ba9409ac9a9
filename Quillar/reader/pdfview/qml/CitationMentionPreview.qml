// What a tap on a caption mention shows: the mention's label, the caption (at most five lines), and the buttons
// that pin the figure beside the text and jump to it, each only when it can act.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Settings
import Quillar.Reader

Item {
    id: root

    property string label: ""
    property string captionText: ""
    // The pane's callbacks: canPin, canJump, pin(), jump().
    property PanePopoverActions actions: null
    readonly property bool canJump: root.actions !== null && root.actions.canJump
    readonly property bool canPin: root.actions !== null && root.actions.canPin
    readonly property bool dark: AppAppearanceStore.dark
    readonly property real fittingHeight: column.implicitHeight + 28

    objectName: "citationMentionPreview"
    implicitWidth: 300
    implicitHeight: root.fittingHeight

    ColumnLayout {
        id: column
        x: 14
        y: 14
        width: root.width - 28
        spacing: 8

        Label {
            objectName: "citationMentionPreview.label"
            Layout.fillWidth: true
            text: root.label
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: root.dark ? "#f2f2f7" : "#1c1c1e"
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "citationMentionPreview.caption"
            Layout.fillWidth: true
            visible: root.captionText !== ""
            text: root.captionText
            font.pixelSize: 12
            color: root.dark ? "#aeaeb2" : "#6c6c70"
            wrapMode: Text.Wrap
            maximumLineCount: 5
            elide: Text.ElideRight
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            visible: root.canPin || root.canJump

            Button {
                objectName: "citationMentionPreview.pin"
                visible: root.canPin
                highlighted: true
                text: QuillarText.localized("reader.figure_slot.pin")
                icon.name: SymbolIcons.name("pin")
                font.pixelSize: 13
                font.weight: Font.DemiBold
                onClicked: root.actions.pin()
            }
            Button {
                objectName: "citationMentionPreview.jump"
                visible: root.canJump
                text: QuillarText.localized("reader.citation.jump")
                icon.name: SymbolIcons.name("arrow.turn.down.right")
                font.pixelSize: 13
                font.weight: Font.DemiBold
                onClicked: root.actions.jump()
            }
        }
    }
}

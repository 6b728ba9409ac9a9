// What a tap on a caption mention shows: the mention's label, the caption, and the buttons
// that pin the figure beside the text and jump to it, each only when it can act.
import QtQuick
import QtQuick.Controls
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
    // The height the card needs at its width (the popover keeps it within its own limits).
    readonly property real fittingHeight: 28 + label.implicitHeight
                                          + (caption.visible ? 8 + caption.implicitHeight : 0)
                                          + (buttons.visible ? 8 + buttons.implicitHeight : 0)

    objectName: "citationMentionPreview"
    implicitWidth: 300
    implicitHeight: root.fittingHeight
    clip: true

    Column {
        x: 14
        y: 14
        width: root.width - 28
        spacing: 8

        Label {
            id: label
            objectName: "citationMentionPreview.label"
            width: parent.width
            text: root.label
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: root.dark ? "#f2f2f7" : "#1c1c1e"
            wrapMode: Text.Wrap
        }
        Label {
            id: caption
            objectName: "citationMentionPreview.caption"
            width: parent.width
            visible: root.captionText !== ""
            text: root.captionText
            font.pixelSize: 12
            color: root.dark ? "#aeaeb2" : "#6c6c70"
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            // A long caption fills the popover up to its limit, cut short so that its buttons stay in view.
            height: Math.max(0, Math.min(caption.implicitHeight,
                                         root.height - 36 - label.height - (buttons.visible ? buttons.height + 8 : 0)))
            elide: Text.ElideRight
            clip: true
        }
        Row {
            id: buttons
            anchors.horizontalCenter: parent.horizontalCenter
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

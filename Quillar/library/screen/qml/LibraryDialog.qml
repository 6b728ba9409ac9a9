import QtQuick
import QtQuick.Controls
import Quillar.Settings

// The library's small dialogs in one layout: a card centred over the dimmed window with the title at the top,
// the content below it and the buttons at the foot on the trailing side, with the same padding throughout.
// Escape closes it. The alerts and the placeholder of parts not built yet both use it.
Dialog {
    id: root

    readonly property bool dark: AppAppearanceStore.dark

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(380, (parent ? parent.width : 380) - 40)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 20
    topPadding: 8
    palette.window: root.dark ? "#2c2c2e" : "#ffffff"
    palette.windowText: root.dark ? "#f2f2f7" : "#1c1c1e"
    palette.text: root.dark ? "#f2f2f7" : "#1c1c1e"
    palette.base: root.dark ? "#1c1c1e" : "#f2f2f7"
    palette.button: root.dark ? "#3a3a3c" : "#e5e5ea"
    palette.buttonText: root.dark ? "#f2f2f7" : "#1c1c1e"
    palette.highlight: root.dark ? "#0a84ff" : "#007aff"

    header: Label {
        text: root.title
        visible: root.title.length > 0
        wrapMode: Text.WordWrap
        topPadding: 20
        leftPadding: 20
        rightPadding: 20
        bottomPadding: 4
        font.pixelSize: 16
        font.weight: Font.DemiBold
    }
}

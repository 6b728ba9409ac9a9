import QtQuick
import QtQuick.Controls
import Quillar.Foundation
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
    // Colours for the enabled groups only, and dimmed text for disabled controls: a colour set on the
    // palette as a whole would make disabled controls look enabled.
    palette.active.window: root.dark ? "#2c2c2e" : "#ffffff"
    palette.inactive.window: root.dark ? "#2c2c2e" : "#ffffff"
    palette.disabled.window: root.dark ? "#2c2c2e" : "#ffffff"
    palette.active.windowText: root.dark ? "#f2f2f7" : "#1c1c1e"
    palette.inactive.windowText: root.dark ? "#f2f2f7" : "#1c1c1e"
    palette.disabled.windowText: root.dark ? "#636366" : "#aeaeb2"
    palette.active.text: root.dark ? "#f2f2f7" : "#1c1c1e"
    palette.inactive.text: root.dark ? "#f2f2f7" : "#1c1c1e"
    palette.disabled.text: root.dark ? "#636366" : "#aeaeb2"
    palette.active.base: root.dark ? "#1c1c1e" : "#f2f2f7"
    palette.inactive.base: root.dark ? "#1c1c1e" : "#f2f2f7"
    palette.disabled.base: root.dark ? "#1c1c1e" : "#f2f2f7"
    palette.active.button: root.dark ? "#3a3a3c" : "#e5e5ea"
    palette.inactive.button: root.dark ? "#3a3a3c" : "#e5e5ea"
    palette.disabled.button: root.dark ? "#3a3a3c" : "#e5e5ea"
    palette.active.buttonText: root.dark ? "#f2f2f7" : "#1c1c1e"
    palette.inactive.buttonText: root.dark ? "#f2f2f7" : "#1c1c1e"
    palette.disabled.buttonText: root.dark ? "#636366" : "#aeaeb2"
    palette.active.placeholderText: "#8e8e93"
    palette.inactive.placeholderText: "#8e8e93"
    palette.disabled.placeholderText: root.dark ? "#636366" : "#aeaeb2"
    palette.active.highlight: root.dark ? "#0a84ff" : "#007aff"
    palette.inactive.highlight: root.dark ? "#0a84ff" : "#007aff"
    palette.disabled.highlight: root.dark ? "#0a84ff" : "#007aff"

    DialogPaletteFollower {
        dialog: root
    }

    // The window behind dims as it does behind the other sheets.
    Overlay.modal: Rectangle {
        color: AppAppearanceStore.dark ? "#73000000" : "#47000000"
    }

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

import QtQuick
import QtQuick.Controls
import Quillar.App

// The data-protection banner in a window with the application's palette, for its screen test.
ApplicationWindow {
    id: root

    width: 560
    height: 150
    visible: true

    readonly property var colors: windowPalette.colors
    palette.window: colors.window
    palette.windowText: colors.windowText
    palette.base: colors.base
    palette.text: colors.text
    palette.button: colors.button
    palette.buttonText: colors.buttonText
    palette.highlight: colors.highlight
    palette.highlightedText: colors.highlightedText
    palette.mid: colors.mid
    palette.light: colors.light
    palette.dark: colors.dark
    palette.midlight: colors.midlight
    palette.shadow: colors.shadow

    WindowPalette {
        id: windowPalette
    }

    DataProtectionBanner {
        objectName: "banner"
        x: 20
        y: 20
        width: parent.width - 40
    }
}

import QtQuick
import QtQuick.Controls
import Quillar.Annotations
import Quillar.App

// The history sheet opened over a window with the application's palette, for its screen test.
ApplicationWindow {
    id: root

    required property AnnotationHistorySheetModel sheetModel

    width: 560
    height: 620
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
    palette.placeholderText: colors.placeholderText

    WindowPalette {
        id: windowPalette
    }

    AnnotationHistorySheet {
        objectName: "sheet"
        sheetModel: root.sheetModel
        visible: true
    }
}

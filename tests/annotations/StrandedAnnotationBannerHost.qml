import QtQuick
import QtQuick.Controls
import Quillar.Annotations
import Quillar.App

// The stranded-annotations banner in a window with the application's palette, for its screen test; counts the
// export requests it hears.
ApplicationWindow {
    id: root

    property int exportRequests: 0

    width: 620
    height: 110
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

    StrandedAnnotationBanner {
        objectName: "banner"
        y: 10
        width: parent.width
        onExportRequested: root.exportRequests += 1
    }
}

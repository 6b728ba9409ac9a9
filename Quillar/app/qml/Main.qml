import QtQuick
import QtQuick.Controls
import Quillar.App
import Quillar.Foundation
import Quillar.Library
import Quillar.Settings

// The one window. Fusion with the desktop's palette while the appearance is "system", else a fixed light or dark
// palette. The content is rebuilt from scratch when the applied interface language changes; its locale and layout
// direction follow that language.
ApplicationWindow {
    id: root

    width: 1100
    height: 760
    minimumWidth: 640
    minimumHeight: 480
    visible: true
    title: "Quillar"

    // The application's language store (AppLanguageStore.shared), handed in by the program's entry.
    property AppLanguageStore language: null
    readonly property string languageCode: language ? language.appliedRootLanguageCode : ""

    readonly property bool dark: AppAppearanceStore.dark
    // The update prompts over everything (set by the program's entry; views tested on their own leave them off, so
    // that no policy request leaves a test).
    property bool showsUpdatePrompts: false

    // Controls format numbers and dates in the applied language.
    Binding {
        target: root
        property: "locale"
        value: Qt.locale(root.languageCode)
    }
    readonly property var colors: windowPalette.colors

    palette.window: colors.window
    palette.windowText: colors.windowText
    palette.base: colors.base
    palette.alternateBase: colors.alternateBase
    palette.text: colors.text
    palette.button: colors.button
    palette.buttonText: colors.buttonText
    palette.highlight: colors.highlight
    palette.highlightedText: colors.highlightedText
    palette.placeholderText: colors.placeholderText
    palette.light: colors.light
    palette.midlight: colors.midlight
    palette.mid: colors.mid
    palette.dark: colors.dark
    palette.shadow: colors.shadow
    palette.toolTipBase: colors.toolTipBase
    palette.toolTipText: colors.toolTipText
    palette.brightText: colors.brightText
    palette.link: colors.link
    palette.disabled.text: colors.disabledText
    palette.disabled.windowText: colors.disabledWindowText
    palette.disabled.buttonText: colors.disabledButtonText

    WindowPalette {
        id: windowPalette
    }


    Loader {
        id: content
        objectName: "main.content"
        anchors.fill: parent
        LayoutMirroring.enabled: root.language !== null && root.language.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true

        // Keyed on the applied language: a change rebuilds everything below.
        property string languageKey: root.languageCode
        onLanguageKeyChanged: {
            active = false
            active = true
        }
        sourceComponent: RootView {
            library: Component {
                LibraryScreen {
                    runsStartUpTasks: true
                }
            }
        }
    }

    // A web link no browser opened: said at the foot of the window, with its address to copy.
    WebLinkNotice {
        anchors.fill: parent
        z: 20
    }

    // Quitting (Ctrl+Q) goes through the quit guard, as closing does; Ctrl+W closes the window. Both are the
    // window's own, as a menu bar would have them; a keyboard command bound to the same chord keeps it.
    signal quitRequested()
    Shortcut {
        objectName: "window.shortcut.quit"
        sequences: KeyCommandCenter.windowShortcuts.quit
        enabled: KeyCommandCenter.windowShortcuts.quit.length > 0
        context: Qt.ApplicationShortcut
        onActivated: root.quitRequested()
    }
    Shortcut {
        objectName: "window.shortcut.closeWindow"
        sequences: KeyCommandCenter.windowShortcuts.closeWindow
        enabled: KeyCommandCenter.windowShortcuts.closeWindow.length > 0
        context: Qt.ApplicationShortcut
        onActivated: root.close()
    }

    // The update prompts go into the root view's slot.
    Binding {
        target: content.item
        property: "updateHost"
        value: updatePrompts
        when: root.showsUpdatePrompts && content.item !== null
    }
    Binding {
        target: content.item
        property: "updatePresenter"
        value: AppUpdatePresenter
        when: root.showsUpdatePrompts && content.item !== null
    }

    Component {
        id: updatePrompts

        AppUpdateHost {
            presenter: AppUpdatePresenter
            renovix: MacRenovixUpdateController
        }
    }
}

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

    // Each colour group is set on its own: a colour set on the palette as a whole would land in the disabled group
    // too, and disabled controls would look like enabled ones.
    palette.active.window: colors.window
    palette.active.windowText: colors.windowText
    palette.active.base: colors.base
    palette.active.alternateBase: colors.alternateBase
    palette.active.text: colors.text
    palette.active.button: colors.button
    palette.active.buttonText: colors.buttonText
    palette.active.highlight: colors.highlight
    palette.active.highlightedText: colors.highlightedText
    palette.active.placeholderText: colors.placeholderText
    palette.active.light: colors.light
    palette.active.midlight: colors.midlight
    palette.active.mid: colors.mid
    palette.active.dark: colors.dark
    palette.active.shadow: colors.shadow
    palette.active.toolTipBase: colors.toolTipBase
    palette.active.toolTipText: colors.toolTipText
    palette.active.brightText: colors.brightText
    palette.active.link: colors.link
    palette.inactive.window: colors.window
    palette.inactive.windowText: colors.windowText
    palette.inactive.base: colors.base
    palette.inactive.alternateBase: colors.alternateBase
    palette.inactive.text: colors.text
    palette.inactive.button: colors.button
    palette.inactive.buttonText: colors.buttonText
    palette.inactive.highlight: colors.highlight
    palette.inactive.highlightedText: colors.highlightedText
    palette.inactive.placeholderText: colors.placeholderText
    palette.inactive.light: colors.light
    palette.inactive.midlight: colors.midlight
    palette.inactive.mid: colors.mid
    palette.inactive.dark: colors.dark
    palette.inactive.shadow: colors.shadow
    palette.inactive.toolTipBase: colors.toolTipBase
    palette.inactive.toolTipText: colors.toolTipText
    palette.inactive.brightText: colors.brightText
    palette.inactive.link: colors.link
    palette.disabled.window: colors.window
    palette.disabled.windowText: colors.disabledWindowText
    palette.disabled.base: colors.base
    palette.disabled.alternateBase: colors.alternateBase
    palette.disabled.text: colors.disabledText
    palette.disabled.button: colors.button
    palette.disabled.buttonText: colors.disabledButtonText
    palette.disabled.highlight: colors.highlight
    palette.disabled.highlightedText: colors.highlightedText
    palette.disabled.placeholderText: colors.placeholderText
    palette.disabled.light: colors.light
    palette.disabled.midlight: colors.midlight
    palette.disabled.mid: colors.mid
    palette.disabled.dark: colors.dark
    palette.disabled.shadow: colors.shadow
    palette.disabled.toolTipBase: colors.toolTipBase
    palette.disabled.toolTipText: colors.toolTipText
    palette.disabled.brightText: colors.brightText
    palette.disabled.link: colors.link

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
        sequences: KeyCommandCenter.quitShortcuts
        enabled: KeyCommandCenter.quitShortcuts.length > 0
        context: Qt.ApplicationShortcut
        onActivated: root.quitRequested()
    }
    Shortcut {
        objectName: "window.shortcut.closeWindow"
        sequences: KeyCommandCenter.closeWindowShortcuts
        enabled: KeyCommandCenter.closeWindowShortcuts.length > 0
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

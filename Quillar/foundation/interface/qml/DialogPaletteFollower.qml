import QtQuick
import QtQuick.Controls

// Qt 6.4 hands a change of a dialog's palette (the window's appearance turned dark or light while the dialog
// exists, or the dialog's own colours bound to the appearance) to the dialog itself but not to the items inside
// it, which would keep the colours they were made with. Placed in a dialog, this gives its title, contents and
// buttons the dialog's palette, so they follow it.
QtObject {
    id: follower

    required property Dialog dialog

    readonly property Binding headerPalette: Binding {
        target: follower.dialog.header
        property: "palette"
        value: follower.dialog.palette
    }
    readonly property Binding contentPalette: Binding {
        target: follower.dialog.contentItem
        property: "palette"
        value: follower.dialog.palette
    }
    readonly property Binding footerPalette: Binding {
        target: follower.dialog.footer
        property: "palette"
        value: follower.dialog.palette
    }
}

import QtQuick
import Quillar.Foundation
import Quillar.Zozudu

// Presents `sheet` in a modal card over the whole window while `presented` is true (flag form) or while `item` is
// set (item form, `itemForm: true`). A backdrop tap dismisses it unless an account is being left, when the
// account-leave progress lies over the card and takes the input. Place it last in the window.
// While shown it holds the keyboard focus (Escape dismisses it, as a backdrop tap does) and hands the focus back
// to where it was when it goes.
// A sheet talks to its cover by two names: a `presentedItem` property receives the item (item form), and a
// `dismissRequested()` signal dismisses it. (Sheets are made here, away from where they were written, so they
// cannot reach ids of the presenting file.)
Item {
    id: root

    property alias presented: cover.presented
    property alias item: cover.item
    property alias itemForm: cover.itemForm
    property Component sheet
    readonly property alias shown: cover.shown

    signal dismissed()

    function dismiss() {
        cover.dismiss();
    }

    visible: cover.shown

    // The item that had the focus before the sheet took it.
    property Item focusBefore: null
    onVisibleChanged: {
        if (root.visible) {
            root.focusBefore = root.Window.activeFocusItem
            root.forceActiveFocus()
        } else {
            if (root.focusBefore && root.focusBefore.visible) root.focusBefore.forceActiveFocus()
            root.focusBefore = null
        }
    }
    Keys.onEscapePressed: event => {
        event.accepted = true
        if (!ZozuduSession.leavingAccount) cover.dismiss()
    }

    FormSheetCover {
        id: cover
        onDismissed: root.dismissed()
    }

    // The chrome stays; the sheet is made anew for every presentation.
    QuillarModalCard {
        anchors.fill: parent
        interactionBlocked: ZozuduSession.leavingAccount
        onBackdropTapped: cover.dismiss()

        Loader {
            id: sheetLoader
            anchors.fill: parent
            active: cover.shown
            sourceComponent: root.sheet
            onLoaded: {
                if (root.itemForm && sheetLoader.item.hasOwnProperty("presentedItem"))
                    sheetLoader.item["presentedItem"] = Qt.binding(() => cover.item);
            }
        }

        Connections {
            target: sheetLoader.item
            ignoreUnknownSignals: true

            function onDismissRequested() {
                cover.dismiss();
            }
        }
    }

    AccountLeaveSyncOverlay {
        anchors.fill: parent
    }
}

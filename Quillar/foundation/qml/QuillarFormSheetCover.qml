pragma ComponentBehavior: Bound

import QtQuick
import Quillar.Foundation
import Quillar.Zozudu

// Presents `sheet` in a modal card over the whole window while `presented` is true (flag form) or while `item` is
// set (item form, `itemForm: true`; the sheet reads `item`). A backdrop tap dismisses it unless an account is being
// left, when the account-leave progress lies over the card and takes the input. Place it last in the window.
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

    FormSheetCover {
        id: cover
        onDismissed: root.dismissed()
    }

    Loader {
        anchors.fill: parent
        active: cover.shown
        sourceComponent: Item {
            QuillarModalCard {
                anchors.fill: parent
                interactionBlocked: ZozuduSession.leavingAccount
                onBackdropTapped: cover.dismiss()

                Loader {
                    anchors.fill: parent
                    sourceComponent: root.sheet
                }
            }

            AccountLeaveSyncOverlay {
                anchors.fill: parent
            }
        }
    }
}

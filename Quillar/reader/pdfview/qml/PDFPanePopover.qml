// A small popover over a PDF pane, pointing at a rectangle of the pane (a citation mention): below it with its
// arrow up when there is room, else above it with its arrow down. The content is the popover's only child.
import QtQuick
import QtQuick.Controls
import Quillar.Settings

Popup {
    id: root

    // The rectangle pointed at, in the coordinates of the popover's parent.
    property rect anchorRect: Qt.rect(0, 0, 0, 0)
    property real contentWidthHint: 300
    property real contentHeightHint: 120
    readonly property bool dark: AppAppearanceStore.dark
    readonly property real arrowSize: 8
    readonly property real spaceBelow: root.parent ? root.parent.height - (root.anchorRect.y + root.anchorRect.height) : 0
    // Up: the popover hangs below the rectangle and its arrow points up at it.
    readonly property bool arrowUp: root.spaceBelow >= root.contentHeightHint + root.arrowSize + 8
                                    || root.anchorRect.y < root.contentHeightHint + root.arrowSize + 8

    objectName: "pdfPanePopover"
    width: root.contentWidthHint
    height: root.contentHeightHint + root.arrowSize
    padding: 0
    topPadding: root.arrowUp ? root.arrowSize : 0
    bottomPadding: root.arrowUp ? 0 : root.arrowSize
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    x: {
        const wanted = root.anchorRect.x + root.anchorRect.width / 2 - root.width / 2;
        const room = root.parent ? root.parent.width - root.width - 4 : wanted;
        return Math.max(4, Math.min(wanted, room));
    }
    y: root.arrowUp ? root.anchorRect.y + root.anchorRect.height : root.anchorRect.y - root.height

    // The arrow lies under the card: only its point shows past the card's edge.
    background: Item {
        Rectangle {
            objectName: "pdfPanePopover.arrow"
            width: root.arrowSize * 1.5
            height: root.arrowSize * 1.5
            rotation: 45
            color: root.dark ? "#2c2c2e" : "#ffffff"
            border.color: root.dark ? "#48484a" : "#d1d1d6"
            border.width: 1
            x: Math.max(12, Math.min(root.anchorRect.x + root.anchorRect.width / 2 - root.x - width / 2,
                                     parent.width - width - 12))
            y: root.arrowUp ? root.arrowSize / 2 + 1 : parent.height - root.arrowSize - width / 2 - 1
        }
        Rectangle {
            objectName: "pdfPanePopover.card"
            y: root.arrowUp ? root.arrowSize : 0
            width: parent.width
            height: parent.height - root.arrowSize
            radius: 10
            color: root.dark ? "#2c2c2e" : "#ffffff"
            border.color: root.dark ? "#48484a" : "#d1d1d6"
            border.width: 1
        }
    }
}

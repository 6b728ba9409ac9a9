import QtQuick
import QtQuick.Controls
import Quillar.Foundation
import Quillar.Reader
import Quillar.Settings

// The thin handle between the reader and a side column: 8 points wide and as tall as it is given, the whole of it
// taking presses. A drag (measured in window coordinates, from 1 point on) proposes live widths through `change`
// and the final one through `commit`; a double click or the context menu's reset returns the column to its default
// (`reset`). For keyboard and assistive use it is one adjustable element: Left and Right (or increase and decrease)
// step the width by 20 points, an increase always widening.
Item {
    id: root

    property int side: ReaderColumnResizerModel.Leading
    property string identifier: ""
    // The column's current width and bounds.
    property real columnWidth: 0
    property real minimum: 0
    property real maximum: 0
    // The width available to the reader (1 or less: not measured yet) and what the other columns take of it.
    property real readerWidth: 0
    property real otherColumns: 0

    readonly property bool dragging: model.dragging
    readonly property bool hovering: hover.hovered
    readonly property bool dark: AppAppearanceStore.dark
    readonly property ReaderColumnResizerModel model: ReaderColumnResizerModel {
        side: root.side
        width: root.columnWidth
        minimum: root.minimum
        maximum: root.maximum
        readerWidth: root.readerWidth
        otherColumns: root.otherColumns
        rightToLeft: root.LayoutMirroring.enabled
        onChange: width => root.change(width)
        onCommit: width => root.commit(width)
    }

    signal change(real width)
    signal commit(real width)
    signal reset()

    objectName: root.identifier
    implicitWidth: 8
    width: 8
    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.name: QuillarText.localized("reader.split.divider")
    Accessible.description: root.model.valueText
    Accessible.focusable: true
    Accessible.onIncreaseAction: root.model.adjust(true)
    Accessible.onDecreaseAction: root.model.adjust(false)
    Keys.onRightPressed: root.model.adjust(root.model.widensTowardRight)
    Keys.onLeftPressed: root.model.adjust(!root.model.widensTowardRight)

    Rectangle {
        objectName: "reader.resizer.divider"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 1
        height: parent.height
        color: root.dark ? Qt.rgba(0.33, 0.33, 0.35, 0.6) : Qt.rgba(0.24, 0.24, 0.26, 0.29)
        Accessible.ignored: true
    }

    SplitDividerHandle {
        anchors.centerIn: parent
        axis: Qt.Horizontal
        isDragging: root.model.dragging
        isHovering: root.hovering || root.activeFocus
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.SplitHCursor
    }

    MouseArea {
        id: dragArea

        property real startX: 0
        property bool moved: false

        function windowX(mouse) { return dragArea.mapToItem(null, mouse.x, mouse.y).x }

        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        preventStealing: true
        cursorShape: Qt.SplitHCursor
        onPressed: mouse => {
            dragArea.startX = dragArea.windowX(mouse)
            dragArea.moved = false
        }
        onPositionChanged: mouse => {
            const translation = dragArea.windowX(mouse) - dragArea.startX
            if (!dragArea.moved && Math.abs(translation) < 1) return
            dragArea.moved = true
            root.model.dragChanged(translation)
        }
        onReleased: mouse => {
            if (dragArea.moved) root.model.dragEnded(dragArea.windowX(mouse) - dragArea.startX)
            dragArea.moved = false
        }
        onCanceled: {
            if (dragArea.moved) root.model.dragEnded(0)
            dragArea.moved = false
        }
        onDoubleClicked: root.reset()
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => resetMenu.popup(root, eventPoint.position)
    }

    Menu {
        id: resetMenu
        objectName: "reader.resizer.menu"

        MenuItem {
            objectName: "reader.resizer.menu.reset"
            text: QuillarText.localized("reader.split.reset")
            onTriggered: root.reset()
        }
    }
}

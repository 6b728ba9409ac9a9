import QtQuick
import QtQuick.Controls
import Quillar.Foundation
import Quillar.Reader
import Quillar.Settings

// Laid behind a movable section's header and sized to it: the whole header lifts the section and drags it along
// the row, except on the header's own controls (its reported control rectangles are holes, so presses there reach
// the controls). While lifted the header is tinted with the accent colour. The accessibility move to the far end
// of the row is the grab area's context-menu entry. Without a grab the header is left as it is.
Item {
    id: root

    property ReaderSectionGrab grab: null
    // The header's interactive controls (pickers, close buttons with their enlarged tap areas, menus).
    property list<Item> headerControls

    readonly property bool dark: AppAppearanceStore.dark
    readonly property bool lifted: root.grab !== null && root.grab.lifted
    // The controls' bounds in the grab area's own coordinates. Reading their geometry (and the header's) here makes
    // the holes follow the controls as the header lays them out.
    readonly property var holes: {
        const rects = []
        if (root.width <= 0 || root.height <= 0) return rects
        for (let i = 0; i < root.headerControls.length; ++i) {
            const control = root.headerControls[i]
            if (!control) continue
            const placed = [control.x, control.y, control.width, control.height, control.visible]
            if (!placed[4] || placed[2] <= 0 || placed[3] <= 0) continue
            rects.push(control.mapToItem(grabArea, 0, 0, placed[2], placed[3]))
        }
        return rects
    }

    function moveToEnd() {
        if (root.grab) root.grab.moveToEnd()
    }

    Rectangle {
        objectName: "reader.grab.tint"
        anchors.fill: parent
        color: root.dark ? "#0a84ff" : "#007aff"
        opacity: root.lifted ? 0.18 : 0
    }

    ReorderGrabArea {
        id: grabArea
        objectName: root.grab ? "reader.grab." + root.grab.section : "reader.grab"
        anchors.fill: parent
        enabled: root.grab !== null
        holes: root.holes
        Accessible.role: Accessible.Grouping
        Accessible.name: root.grab ? root.grab.label : ""
        Accessible.ignored: root.grab === null

        // The controller decides whether the lift begins; a refused one shows nothing and later moves of it are
        // ignored there.
        onLiftStarted: if (root.grab && root.grab.controller) root.grab.controller.beginLift(root.grab.section)
        onMoved: translation => {
            if (root.grab && root.grab.controller) root.grab.controller.dragLift(root.grab.section, translation.width)
        }
        onDropped: translation => {
            if (root.grab && root.grab.controller) root.grab.controller.dropLift(root.grab.section, translation.width)
        }
        onCancelled: if (root.grab && root.grab.controller) root.grab.controller.cancelLift()
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        enabled: root.grab !== null
        onTapped: eventPoint => moveMenu.popup(root, eventPoint.position)
    }

    Menu {
        id: moveMenu
        objectName: "reader.grab.menu"

        MenuItem {
            objectName: "reader.grab.menu.move"
            text: root.grab ? QuillarText.localized(root.grab.moveActionKey) : ""
            onTriggered: root.moveToEnd()
        }
    }
}

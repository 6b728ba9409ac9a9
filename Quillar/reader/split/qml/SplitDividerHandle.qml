import QtQuick
import Quillar.Settings

// The visible grip of a divider: a short pill across the divider's line, along the axis the divider moves on
// (Qt.Horizontal: side-by-side panes, a standing pill). It darkens under the pointer and takes the accent colour
// while dragged. It takes no presses itself; the divider around it does.
Item {
    id: root

    property int axis: Qt.Horizontal
    property bool isDragging: false
    property bool isHovering: false

    readonly property bool dark: AppAppearanceStore.dark
    readonly property real thickness: root.isDragging || root.isHovering ? 5 : 4
    readonly property real length: 36

    objectName: "split.dividerHandle"
    implicitWidth: root.axis === Qt.Horizontal ? root.thickness : root.length
    implicitHeight: root.axis === Qt.Horizontal ? root.length : root.thickness
    Accessible.ignored: true

    Rectangle {
        objectName: "split.dividerHandle.pill"
        anchors.centerIn: parent
        width: root.implicitWidth
        height: root.implicitHeight
        radius: root.thickness / 2
        color: root.isDragging ? (root.dark ? "#0a84ff" : "#007aff")
                               : Qt.rgba(root.dark ? 0.6 : 0.24, root.dark ? 0.6 : 0.24, root.dark ? 0.62 : 0.26,
                                         root.isHovering ? 0.75 : 0.45)

        Behavior on color { ColorAnimation { duration: 120 } }
    }
}

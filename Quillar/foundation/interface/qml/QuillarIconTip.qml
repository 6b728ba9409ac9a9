import QtQuick
import QtQuick.Controls
import Quillar.Foundation

// The hover tip of an icon-only control: lay it over the control (anchors.fill) with its title and command. A
// press on the control puts the tip away until the pointer leaves and comes back, so that it never stays over
// the menu or sheet the press opened.
Item {
    id: root

    property alias title: tip.title
    property alias action: tip.action
    readonly property alias text: tip.text
    // Whether a press since the pointer came over the control put the tip away.
    property bool putAway: false
    // The control the tip lies over (its parent), whatever its type.
    readonly property var control: root.parent
    readonly property bool controlPressed: root.control !== null && root.control.pressed === true

    onControlPressedChanged: if (root.controlPressed) root.putAway = true

    IconTip {
        id: tip
    }

    HoverHandler {
        id: hover
        onHoveredChanged: if (!hover.hovered) root.putAway = false
    }

    ToolTip.visible: hover.hovered && !root.putAway && tip.text.length > 0
    ToolTip.text: tip.text
    ToolTip.delay: 500
}

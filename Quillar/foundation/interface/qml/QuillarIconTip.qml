import QtQuick
import QtQuick.Controls
import Quillar.Foundation

// The hover tip of an icon-only control: lay it over the control (anchors.fill) with its title and command.
Item {
    id: root

    property alias title: tip.title
    property alias action: tip.action
    readonly property alias text: tip.text

    IconTip {
        id: tip
    }

    HoverHandler {
        id: hover
    }

    ToolTip.visible: hover.hovered && tip.text.length > 0
    ToolTip.text: tip.text
    ToolTip.delay: 500
}

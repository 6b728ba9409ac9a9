// The hover card of a citation: the cited label in a small card just below the citation the pointer rests on, shown
// while the model has one. It takes no input.
import QtQuick
import QtQuick.Controls
import Quillar.Citations
import Quillar.Settings

Item {
    id: root

    property CitationHoverModel model: null
    readonly property bool dark: AppAppearanceStore.dark
    readonly property rect anchor: root.model !== null ? root.model.anchor : Qt.rect(0, 0, 0, 0)

    objectName: "citationHoverCard"
    visible: root.model !== null && root.model.cardVisible
    x: root.anchor.x
    y: root.anchor.y + root.anchor.height + 4
    z: 9100
    width: Math.min(280, text.implicitWidth + 20)
    height: text.implicitHeight + 12
    enabled: false

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: root.dark ? "#2c2c2e" : "#ffffff"
        border.color: root.dark ? "#48484a" : "#d1d1d6"
        border.width: 1
    }
    Label {
        id: text
        objectName: "citationHoverCard.label"
        x: 10
        y: 6
        width: root.width - 20
        text: root.model !== null ? root.model.label : ""
        font.pixelSize: 12
        color: root.dark ? "#f2f2f7" : "#1c1c1e"
        elide: Text.ElideRight
    }
}

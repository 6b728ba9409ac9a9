import QtQuick
import Quillar.Reader

// A page under a left edge strip, as the workspace lays them: a clickable page, a PDF pane that can be shown over
// it, and the strip with its settings.
Item {
    id: host

    property int pagePresses: 0
    property var swipes: []
    property bool passes: false
    property bool swipesOn: true
    property bool withPane: false

    width: 600
    height: 400

    MouseArea {
        objectName: "page"
        anchors.fill: parent
        onPressed: host.pagePresses += 1
    }

    PDFPaneItem {
        objectName: "pane"
        anchors.fill: parent
        visible: host.withPane
    }

    ReaderEdgeSwipeStrip {
        objectName: "strip"
        width: 28
        height: parent.height
        passesTouchesThrough: host.passes
        swipeEnabled: host.swipesOn
        onSwiped: direction => host.swipes = host.swipes.concat([direction === ReaderEdgeSwipeStrip.Left ? "left" : "right"])
    }
}

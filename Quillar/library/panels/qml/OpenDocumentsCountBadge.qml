import QtQuick
import QtQuick.Controls
import Quillar.Foundation
import Quillar.Library

// The capsule with the number of open papers: "99+" from 100, white bold digits on the accent colour.
Rectangle {
    id: root

    property int count: 0
    readonly property real scale_: LayoutScale.scale

    objectName: "openDocuments.countBadge"
    implicitWidth: Math.max(Math.round(16 * root.scale_),
                            label.implicitWidth + (OpenDocumentsBadge.padded(root.count) ? 2 * Math.round(4 * root.scale_) : 0))
    implicitHeight: Math.max(Math.round(16 * root.scale_), label.implicitHeight)
    radius: height / 2
    color: root.palette.highlight
    Accessible.ignored: true

    Label {
        id: label
        objectName: "openDocuments.countBadge.text"
        anchors.centerIn: parent
        text: OpenDocumentsBadge.text(root.count)
        color: "white"
        font.pixelSize: Math.round(9 * root.scale_)
        font.bold: true
    }
}

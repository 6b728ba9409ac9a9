import QtQuick
import Quillar.Foundation
import Quillar.Library

// Puts the open-documents count badge on the top-trailing corner of a toolbar image (the content). The badge keeps
// its place while hidden, so the toolbar does not move when the count reaches 0.
Item {
    id: root

    default property alias content: holder.data
    property int count: 0
    property bool badgeVisible: true
    readonly property real scale_: LayoutScale.scale

    objectName: "openDocuments.countBadgeOverlay"
    implicitWidth: Math.max(Math.round(28 * root.scale_), holder.childrenRect.width) + 2 * 6
    implicitHeight: Math.max(Math.round(28 * root.scale_), holder.childrenRect.height)

    Item {
        id: holder
        anchors.centerIn: parent
        width: Math.max(Math.round(28 * root.scale_), childrenRect.width)
        height: Math.max(Math.round(28 * root.scale_), childrenRect.height)
    }

    OpenDocumentsCountBadge {
        objectName: "openDocuments.countBadgeOverlay.badge"
        count: root.count
        anchors.top: holder.top
        anchors.right: holder.right
        anchors.rightMargin: -4
        opacity: OpenDocumentsBadge.shown(root.count, root.badgeVisible) ? 1 : 0
    }
}

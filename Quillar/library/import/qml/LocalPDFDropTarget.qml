import QtQuick
import Quillar.Library

// Makes the area it fills a target for PDFs dragged from other applications (and manuscripts, when the model takes
// them). The model decides; this view passes the drag's URLs and shows the highlight while a drag it takes hovers.
DropArea {
    id: root

    property LocalPDFDropTargetModel model: LocalPDFDropTargetModel {}
    // The highlight fades in and out over 0.15 s (screenshots turn this off to catch the final state).
    property bool animatesHighlight: true

    objectName: "localPDFDrop.target"
    implicitWidth: 520
    implicitHeight: 340

    onEntered: function(drag) {
        root.model.dropEntered(drag.urls);
        drag.accepted = root.model.dropUpdated(drag.urls);
    }
    onPositionChanged: function(drag) {
        drag.accepted = root.model.dropUpdated(drag.urls);
    }
    onExited: root.model.dropExited()
    onDropped: function(drop) {
        if (root.model.performDrop(drop.urls)) {
            drop.accept(Qt.CopyAction);
        } else {
            drop.accepted = false;
        }
    }

    LocalPDFDropHighlight {
        objectName: "localPDFDrop.target.highlight"
        anchors.fill: parent
        document: root.model.holdsDocument
        visible: opacity > 0
        opacity: root.model.isTargeted && root.model.isEnabled ? 1 : 0
        Behavior on opacity {
            enabled: root.animatesHighlight
            NumberAnimation { duration: 150; easing.type: Easing.OutQuad }
        }
    }
}

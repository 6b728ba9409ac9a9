import QtQuick
import QtQuick.Controls
import Quillar.Library

// The one-line sync status among the library's toolbar items: what the sync does, or the idle text.
Label {
    id: root

    // An idle progress until the library gives its own.
    property CatalogSyncProgress progress: CatalogSyncProgress {}
    property string idle

    objectName: "catalogSync.statusText"
    text: root.progress.isActive ? root.progress.summary : root.idle
    elide: Text.ElideRight
}

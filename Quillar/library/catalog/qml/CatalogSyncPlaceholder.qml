import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Library

// What the document list shows in place of its rows while the catalogue syncs.
Item {
    id: root

    // An idle progress until the library gives its own.
    property CatalogSyncProgress progress: CatalogSyncProgress {}

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + 48
    Accessible.role: Accessible.StaticText
    Accessible.name: root.progress.placeholderTitle + (root.progress.detail.length > 0 ? ", " + root.progress.detail : "")

    ColumnLayout {
        id: column
        x: 0
        y: 24
        width: root.width
        spacing: 10

        QuillarBusyIndicator {
            objectName: "catalogSync.placeholder.spinner"
            active: true
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
        }
        Label {
            objectName: "catalogSync.placeholder.title"
            text: root.progress.placeholderTitle
            font.pixelSize: 15
            font.weight: Font.DemiBold
            Layout.fillWidth: true
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "catalogSync.placeholder.detail"
            visible: root.progress.detail.length > 0
            text: root.progress.detail
            font.pixelSize: 12
            // Fixed-width digits want font.features ({ "tnum": 1 }), which arrives with Qt 6.6.
            color: root.palette.placeholderText
            Layout.fillWidth: true
            wrapMode: Text.Wrap
        }
    }
}

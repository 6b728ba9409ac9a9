import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Library

// The row at the top of the library list while the catalogue syncs: its title, phase and, with a count of the
// work, a fraction and a bar. Empty while no sync runs.
Item {
    id: root

    // An idle progress until the library gives its own.
    property CatalogSyncProgress progress: CatalogSyncProgress {}

    objectName: "catalogSync.banner"
    visible: root.progress.isActive
    // List-row insets: 6 above and below, 12 at the sides.
    implicitWidth: row.implicitWidth + 2 * (14 + 12)
    implicitHeight: root.progress.isActive ? row.implicitHeight + 2 * (10 + 6) : 0
    Accessible.role: Accessible.StaticText
    Accessible.name: title.text + ", " + root.progress.summary

    Rectangle {
        objectName: "catalogSync.banner.background"
        anchors.fill: parent
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        radius: 10
        color: Qt.rgba(root.palette.highlight.r, root.palette.highlight.g, root.palette.highlight.b, 0.1)
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.topMargin: 6 + 10
        anchors.bottomMargin: 6 + 10
        anchors.leftMargin: 12 + 14
        anchors.rightMargin: 12 + 14
        spacing: 12

        QuillarBusyIndicator {
            active: root.progress.isActive
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 2
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 4

            Label {
                id: title
                objectName: "catalogSync.banner.title"
                text: QuillarText.localized("library.sync.banner.title")
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            Label {
                objectName: "catalogSync.banner.phase"
                text: root.progress.phase
                font.pixelSize: 12
                color: root.palette.placeholderText
            }
            Label {
                objectName: "catalogSync.banner.fraction"
                visible: root.progress.total >= 1
                text: root.progress.fractionText
                font.pixelSize: 12
                font.weight: Font.Medium
                // Fixed-width digits want font.features ({ "tnum": 1 }), which arrives with Qt 6.6.
            }
            ProgressBar {
                objectName: "catalogSync.banner.bar"
                visible: root.progress.total >= 1
                from: 0
                to: 1
                value: root.progress.barValue
                palette.highlight: root.palette.highlight
                Layout.fillWidth: true
            }
            Label {
                objectName: "catalogSync.banner.detail"
                visible: root.progress.detail.length > 0
                text: root.progress.detail
                font.pixelSize: root.progress.total >= 1 ? 11 : 12
                font.weight: root.progress.total >= 1 ? Font.Normal : Font.Medium
                color: root.progress.total >= 1 ? root.palette.placeholderText : root.palette.windowText
                maximumLineCount: root.progress.total >= 1 ? 1 : 1000
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
        }
    }
}

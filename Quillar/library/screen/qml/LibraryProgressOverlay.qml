import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Library

// The view's own ids are read inside its components; qmllint 6.4 does not follow ids across a component boundary,
// though the engine does.
// qmllint disable unqualified

// The card laid over the library while an added PDF uploads (heading by phase, a line that the transfer goes on in
// the background, the bar and percentage while bytes go up, Cancel) or, else, while bulk work runs (a spinning
// indicator with "completed of total"). Nothing shows otherwise.
Item {
    id: root

    // The window's one screen model: a model of its own would bring a second library model and its workers.
    required property LibraryScreenModel screen

    objectName: "library.progressOverlay"
    visible: overlay.card !== ""

    LibraryProgressOverlayModel {
        id: overlay
        screen: root.screen
    }

    Rectangle {
        id: card
        objectName: overlay.card === "upload" ? "progressOverlay.uploadCard" : "progressOverlay.bulkCard"
        anchors.centerIn: parent
        width: content.implicitWidth + 2 * 24
        height: content.implicitHeight + 2 * 24
        radius: 14
        // The regular material: the window's colour, slightly translucent, with a hairline edge.
        color: Qt.rgba(root.palette.window.r, root.palette.window.g, root.palette.window.b, 0.92)
        border.color: Qt.rgba(root.palette.windowText.r, root.palette.windowText.g, root.palette.windowText.b, 0.12)
        border.width: 1

        Loader {
            id: content
            anchors.centerIn: parent
            sourceComponent: overlay.card === "upload" ? uploadCard : bulkCard
        }
    }

    Component {
        id: uploadCard
        ColumnLayout {
            spacing: 12
            Accessible.role: Accessible.Grouping
            Accessible.name: heading.text + ", " + detail.text

            Label {
                id: heading
                objectName: "upload.heading"
                Layout.alignment: Qt.AlignHCenter
                text: overlay.uploadHeading
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            Label {
                id: detail
                Layout.alignment: Qt.AlignHCenter
                text: QuillarText.localized("library.transfer.continues_in_background")
                font.pixelSize: 11
                opacity: 0.65
            }
            UploadFractionBar {
                Layout.alignment: Qt.AlignHCenter
                visible: overlay.showsUploadProgress
                indeterminate: overlay.barIsIndeterminate
                fraction: overlay.uploadFraction
            }
            UploadPercentText {
                Layout.alignment: Qt.AlignHCenter
                visible: overlay.showsUploadProgress
                percent: overlay.percentText
            }
            Button {
                objectName: "upload.cancel"
                Layout.alignment: Qt.AlignHCenter
                text: QuillarText.localized("common.cancel")
                font.pixelSize: 12
                onClicked: overlay.cancelUpload()
            }
        }
    }
    Component {
        id: bulkCard
        RowLayout {
            spacing: 12
            QuillarBusyIndicator {
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                active: true
            }
            Label {
                objectName: "bulk.progress"
                text: overlay.bulkText
            }
        }
    }
}

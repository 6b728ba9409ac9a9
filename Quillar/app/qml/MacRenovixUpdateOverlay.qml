import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation

// The progress of an in-place update over the whole window, by the updater's phase; after a failure it offers the
// update page or closing.
Rectangle {
    id: root

    required property var renovix
    readonly property string phase: renovix?.phaseName ?? "idle"
    readonly property bool hasFraction: renovix?.hasFraction ?? false
    readonly property string failureMessage: renovix?.failureMessage ?? ""
    readonly property bool showsProgress: phase === "downloading" || phase === "extracting"

    // Asks the host to open the update page.
    signal openSite()

    color: palette.window
    Accessible.role: Accessible.Dialog

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(480, root.width) - 2 * 32
        spacing: 16

        QuillarBusyIndicator {
            objectName: "appUpdate.overlay.spinner"
            Layout.alignment: Qt.AlignHCenter
            visible: root.phase === "checking" || root.phase === "installing"
                     || (root.showsProgress && !root.hasFraction)
            active: true
        }

        ProgressBar {
            objectName: "appUpdate.overlay.progress"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(280, parent.width)
            visible: root.showsProgress && root.hasFraction
            from: 0
            to: 1
            value: root.renovix?.fraction ?? 0
        }

        Button {
            objectName: "appUpdate.overlay.failedSymbol"
            Layout.alignment: Qt.AlignHCenter
            visible: root.phase === "failed"
            display: AbstractButton.IconOnly
            flat: true
            padding: 0
            background: null
            hoverEnabled: false
            focusPolicy: Qt.NoFocus
            icon.name: SymbolIcons.name("exclamationmark.circle")
            icon.width: 44
            icon.height: 44
            icon.color: root.palette.placeholderText
        }

        Label {
            objectName: "appUpdate.overlay.status"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: 15
            opacity: root.phase === "failed" ? 1 : 0.65
            text: {
                switch (root.phase) {
                case "checking": return QuillarText.localized("update.mac.checking")
                case "downloading": return QuillarText.localized("update.mac.downloading")
                case "extracting":
                case "installing": return QuillarText.localized("update.mac.installing")
                case "failed": return QuillarText.localized("update.mac.failed")
                default: return ""
                }
            }
        }

        Label {
            objectName: "appUpdate.overlay.failureMessage"
            Layout.fillWidth: true
            visible: root.phase === "failed" && root.failureMessage.length > 0
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: 13
            opacity: 0.65
            text: root.failureMessage
        }

        Button {
            objectName: "appUpdate.overlay.cancel"
            Layout.alignment: Qt.AlignHCenter
            visible: root.phase === "checking" || root.phase === "downloading"
            text: QuillarText.localized("common.cancel")
            onClicked: root.renovix?.cancel()
        }

        Button {
            objectName: "appUpdate.overlay.openPage"
            Layout.alignment: Qt.AlignHCenter
            visible: root.phase === "failed"
            highlighted: true
            text: QuillarText.localized("update.mac.open_page")
            onClicked: {
                root.renovix?.clearFailure()
                root.openSite()
            }
        }

        Button {
            objectName: "appUpdate.overlay.close"
            Layout.alignment: Qt.AlignHCenter
            visible: root.phase === "failed"
            text: QuillarText.localized("common.close")
            onClicked: root.renovix?.clearFailure()
        }
    }
}

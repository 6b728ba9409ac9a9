import QtQuick
import QtQuick.Controls
import Quillar.Reader
import Quillar.Settings

// The shared copy notice at the bottom edge of the window: a capsule with the notice's text while it is shown,
// read out by assistive technology when a new text comes up.
Item {
    id: root

    readonly property bool dark: AppAppearanceStore.dark

    objectName: "copyNoticeOverlay"
    implicitHeight: capsule.implicitHeight + 24

    Rectangle {
        id: capsule
        objectName: "copyNoticeOverlay.capsule"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        implicitWidth: label.implicitWidth + 32
        implicitHeight: label.implicitHeight + 16
        radius: height / 2
        color: root.dark ? "#3a3a3c" : "#1c1c1e"
        opacity: CopyNotice.isVisible ? 0.94 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 180 } }
        Accessible.role: Accessible.AlertMessage
        Accessible.name: CopyNotice.text

        Label {
            id: label
            anchors.centerIn: parent
            text: CopyNotice.text
            color: "white"
            font.weight: Font.Medium
        }
    }
}

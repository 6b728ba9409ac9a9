import QtQuick
import Quillar.Reader
import Quillar.Settings

// The handle pill of a movable section's header: 36 × 5 points, 6 points below the top of the width it is given,
// in the accent colour while the section is lifted and a faint grey otherwise. Nothing without a grab (the main
// section, or a header outside the sections row); it takes no presses and is not spoken.
Item {
    id: root

    property ReaderSectionGrab grab: null

    readonly property bool dark: AppAppearanceStore.dark

    objectName: "reader.grabber"
    visible: root.grab !== null
    implicitWidth: root.grab ? 36 : 0
    implicitHeight: root.grab ? 11 : 0
    Accessible.ignored: true

    Rectangle {
        objectName: "reader.grabber.pill"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 6
        width: 36
        height: 5
        radius: 2.5
        color: root.grab && root.grab.lifted ? (root.dark ? "#0a84ff" : "#007aff")
                                             : Qt.rgba(root.dark ? 0.6 : 0.42, root.dark ? 0.6 : 0.42,
                                                       root.dark ? 0.62 : 0.44, 0.45)
    }
}

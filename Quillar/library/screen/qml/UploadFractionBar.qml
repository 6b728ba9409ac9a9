import QtQuick
import QtQuick.Controls
import Quillar.Foundation

// How much of an added PDF is up: a bar 220 points wide, or a spinning indicator while the server processes the
// file or once (nearly) all of it is up.
Item {
    id: root

    property bool indeterminate: true
    property real fraction: 0

    implicitWidth: root.indeterminate ? spinner.implicitWidth : 220
    implicitHeight: root.indeterminate ? spinner.implicitHeight : bar.implicitHeight

    QuillarBusyIndicator {
        id: spinner
        objectName: "upload.spinner"
        anchors.centerIn: parent
        visible: root.indeterminate
        active: root.indeterminate
    }
    ProgressBar {
        id: bar
        objectName: "upload.bar"
        anchors.fill: parent
        visible: !root.indeterminate
        from: 0
        to: 1
        value: root.fraction
    }
}

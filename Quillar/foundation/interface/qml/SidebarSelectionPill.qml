import QtQuick
import Quillar.Foundation

// The selection mark behind a sidebar row.
Item {
    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        anchors.topMargin: 3
        anchors.bottomMargin: 3
        radius: 16
        color: QuillarColors.quillarAccent
    }
}

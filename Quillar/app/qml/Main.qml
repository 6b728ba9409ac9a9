import QtQuick
import QtQuick.Window
import Quillar.Foundation

Window {
    id: root
    width: 1000
    height: 700
    visible: true
    title: "Quillar"
    color: "#f6f4ef"

    QuillarWrappingText {
        anchors.centerIn: parent
        text: "Quillar"
        font.pixelSize: 32
        color: "#333333"
    }
}

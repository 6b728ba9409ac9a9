import QtQuick
import QtQuick.Controls

// How much of an added PDF is up, as a percentage of the interface's locale, in small monospaced digits.
Label {
    id: root

    property string percent: ""

    objectName: "upload.percent"
    text: root.percent
    font.pixelSize: 12
    opacity: 0.65
}

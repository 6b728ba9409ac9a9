import QtQuick
import Quillar.Foundation

// An already localised text that wraps without breaking short katakana words.
Item {
    id: root

    property string text
    property alias font: label.font
    property alias color: label.color
    property alias horizontalAlignment: label.horizontalAlignment

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Text {
        id: label
        width: root.width
        text: QuillarText.joinKatakanaRuns(root.text)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: root.palette.windowText
    }
}

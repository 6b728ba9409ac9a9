import QtQuick
import QtQuick.Controls
import Quillar.Foundation

// One icon control of the library toolbar or bulk bar, from its descriptor: the symbol in a square of the
// toolbar icon side, the accessibility label and a tip with the same text (and the bound key, when it has one).
ToolButton {
    id: root

    property var descriptor: ({ id: "", title: "", iconName: "", shortTitle: "", role: "normal", enabled: true })
    property int iconSide: 28

    objectName: "library.control." + root.descriptor.id
    enabled: root.descriptor.enabled
    icon.name: root.descriptor.iconName
    icon.width: Math.round(root.iconSide * 0.7)
    icon.height: Math.round(root.iconSide * 0.7)
    // A disabled control takes the disabled text colour, a destructive one too.
    icon.color: root.descriptor.role === "destructive" && root.enabled ? "#d70015" : root.palette.buttonText
    text: root.descriptor.shortTitle.length > 0 ? root.descriptor.shortTitle
          : (root.descriptor.iconName.length > 0 ? "" : root.descriptor.title)
    display: root.descriptor.shortTitle.length > 0 ? AbstractButton.TextBesideIcon
             : (root.descriptor.iconName.length > 0 ? AbstractButton.IconOnly : AbstractButton.TextOnly)
    font.bold: root.descriptor.id === "done"
    implicitHeight: root.iconSide + 8
    implicitWidth: root.display === AbstractButton.IconOnly ? root.iconSide + 8 : root.implicitContentWidth + 16
    focusPolicy: Qt.StrongFocus
    Accessible.name: root.descriptor.title

    QuillarIconTip {
        anchors.fill: parent
        title: root.descriptor.iconName.length > 0 ? root.descriptor.title : ""
    }
}

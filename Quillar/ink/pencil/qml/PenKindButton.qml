import QtQuick
import QtQuick.Controls
import Quillar.Foundation
import Quillar.Ink

// The pen kind button: shows the kind's symbol and, pressed, asks for the next kind in case order (pen, then
// fountain pen, then pen again). What the label looks like is the caller's (iconSize, iconColor).
Button {
    id: root

    // Names the kinds' symbols and labels.
    required property PencilToolPaletteModel paletteModel
    // The current kind, as a case index of the pen kinds.
    property int kind: 0
    property int iconSize: 17
    property color iconColor: "black"

    signal toggled(int kind)

    objectName: "pencil.palette.kind"
    implicitWidth: 30
    implicitHeight: 30
    padding: 0
    flat: true
    display: AbstractButton.IconOnly
    background: null
    focusPolicy: Qt.NoFocus
    icon.name: SymbolIcons.name(root.paletteModel.kindSymbol(root.kind))
    icon.width: root.iconSize
    icon.height: root.iconSize
    icon.color: root.iconColor
    Accessible.name: QuillarText.localized("reader.a11y.ink_kind")
    Accessible.description: root.paletteModel.kindLabel(root.kind)
    onClicked: root.toggled(root.paletteModel.nextKind(root.kind))
}

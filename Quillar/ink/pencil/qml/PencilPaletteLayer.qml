import QtQuick
import Quillar.Ink

// The layer that shows the pencil tool palette over the reader: the palette of the current request, centred where
// the reader places it, growing from 0.92 and fading in over 0.15 s. A new request comes with a new model, which
// makes a new palette in place of the old one; each palette keeps its own model to the end, so the one that leaves
// reports its own dismissal. The layer itself takes no input; only the palette does.
// The layer's own ids are read inside its delegate; qmllint 6.4 does not follow ids across a component boundary.
// qmllint disable unqualified
Item {
    id: paletteLayer

    // The palette's model, none while no palette is asked for.
    property PencilToolPaletteModel paletteModel: null
    // The palette's centre in this paletteLayer.
    property point centre: Qt.point(width / 2, height - 96)
    // Off, a palette shows at once at full size (screenshots).
    property bool animated: true

    objectName: "pencil.paletteLayer"

    // The palettes hang from a point at the centre, so that a palette that is going away (deleted a moment later)
    // reads nothing of the layer any more.
    Item {
        x: paletteLayer.centre.x
        y: paletteLayer.centre.y

        Repeater {
            model: paletteLayer.paletteModel ? [paletteLayer.paletteModel] : []
            delegate: PencilToolPalette {
                id: palette
                required property PencilToolPaletteModel modelData
                paletteModel: palette.modelData
                x: -width / 2
                y: -height / 2
                width: implicitWidth
                height: implicitHeight
                transformOrigin: Item.Center
                scale: 0.92
                opacity: 0
                Component.onCompleted: {
                    if (paletteLayer.animated) {
                        appear.start();
                    } else {
                        palette.scale = 1;
                        palette.opacity = 1;
                    }
                }

                ParallelAnimation {
                    id: appear
                    NumberAnimation { target: palette; property: "scale"; to: 1; duration: 150; easing.type: Easing.OutQuad }
                    NumberAnimation { target: palette; property: "opacity"; to: 1; duration: 150; easing.type: Easing.OutQuad }
                }
            }
        }
    }
}

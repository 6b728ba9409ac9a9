import QtQuick
import QtQuick.Controls
import Quillar.Foundation
import Quillar.Ink
import Quillar.Settings

// The floating pencil tool palette: the five pen colours, the pen kind (when asked for) and three widths, and four
// tools, in a capsule. Every control calls one function of the model and nothing else; the palette's owner applies
// the choice and takes the palette away. It tells the model when it comes on screen (the model dismisses it after
// 4 seconds) and when it goes.
// The palette's own ids are read inside its delegates; qmllint 6.4 does not follow ids across a component boundary
// (Qt 6.5's ComponentBehavior: Bound would), so that check is off for this file.
// qmllint disable unqualified
Item {
    id: root

    required property PencilToolPaletteModel paletteModel
    readonly property bool dark: AppAppearanceStore.dark
    readonly property color primary: root.dark ? "#f2f2f7" : "#1c1c1e"
    readonly property color accent: root.dark ? "#0a84ff" : "#007aff"

    objectName: "pencil.palette"
    implicitWidth: capsule.width
    implicitHeight: capsule.height
    Accessible.role: Accessible.ToolBar

    Component.onCompleted: root.paletteModel.appeared()
    Component.onDestruction: {
        if (root.paletteModel)
            root.paletteModel.disappeared();
    }

    // The shadow: black at 0.18, blurred by 12, 4 below.
    Rectangle {
        x: capsule.x - 6
        y: capsule.y + 4 - 6
        width: capsule.width + 12
        height: capsule.height + 12
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.06)
        Rectangle {
            anchors.fill: parent
            anchors.margins: 4
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.06)
            Rectangle {
                anchors.fill: parent
                anchors.margins: 4
                radius: height / 2
                color: Qt.rgba(0, 0, 0, 0.06)
            }
        }
    }

    // A translucent fill stands in for the blurred material.
    Rectangle {
        id: capsule
        objectName: "pencil.palette.capsule"
        width: row.implicitWidth + 32
        height: row.implicitHeight + 20
        radius: height / 2
        color: root.dark ? Qt.rgba(0.17, 0.17, 0.18, 0.94) : Qt.rgba(0.98, 0.98, 0.99, 0.94)
        border.width: 0.5
        border.color: root.dark ? Qt.rgba(1, 1, 1, 0.10) : Qt.rgba(0, 0, 0, 0.08)

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 14

            Row {
                objectName: "pencil.palette.colors"
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Repeater {
                    model: 5
                    delegate: AbstractButton {
                        id: colorButton
                        required property int index
                        objectName: "pencil.palette.color." + index
                        width: 22
                        height: 22
                        focusPolicy: Qt.NoFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: root.paletteModel.colorAccessibilityLabel(colorButton.index)
                        Accessible.selected: colorButton.index === root.paletteModel.penColor
                        onClicked: root.paletteModel.selectColor(colorButton.index)
                        contentItem: Item {}
                        background: Rectangle {
                            radius: 11
                            color: root.paletteModel.colorHex(colorButton.index)
                            Rectangle {
                                anchors.fill: parent
                                radius: 11
                                color: "transparent"
                                border.width: 2
                                border.color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b,
                                                      colorButton.index === root.paletteModel.penColor ? 0.9 : 0)
                            }
                        }
                    }
                }
            }

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 1
                height: 22
                color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.2)
            }

            Row {
                objectName: "pencil.palette.widths"
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                Loader {
                    objectName: "pencil.palette.kindLoader"
                    anchors.verticalCenter: parent.verticalCenter
                    active: root.paletteModel.showsKind
                    visible: active
                    sourceComponent: PenKindButton {
                        paletteModel: root.paletteModel
                        kind: root.paletteModel.penKind
                        iconColor: root.primary
                        onToggled: next => root.paletteModel.selectKind(next)
                    }
                }

                Repeater {
                    model: 3
                    delegate: AbstractButton {
                        id: widthButton
                        required property int index
                        objectName: "pencil.palette.width." + index
                        anchors.verticalCenter: parent.verticalCenter
                        width: 22
                        height: 22
                        focusPolicy: Qt.NoFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: root.paletteModel.widthLabel(widthButton.index)
                        Accessible.selected: widthButton.index === root.paletteModel.penWidth
                        onClicked: root.paletteModel.selectWidth(widthButton.index)
                        contentItem: Item {}
                        background: Item {
                            Rectangle {
                                readonly property real diameter: [6, 10, 15][widthButton.index]
                                anchors.centerIn: parent
                                width: diameter
                                height: diameter
                                radius: diameter / 2
                                color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b,
                                               widthButton.index === root.paletteModel.penWidth ? 1 : 0.55)
                            }
                        }
                    }
                }
            }

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 1
                height: 22
                color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.2)
            }

            Row {
                objectName: "pencil.palette.tools"
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Repeater {
                    model: 4
                    delegate: Button {
                        id: toolButton
                        required property int index
                        readonly property bool active: toolButton.index === root.paletteModel.activeTool
                        objectName: "pencil.palette.tool." + index
                        width: 30
                        height: 30
                        padding: 0
                        flat: true
                        focusPolicy: Qt.NoFocus
                        display: AbstractButton.IconOnly
                        icon.name: SymbolIcons.name(root.paletteModel.toolSymbol(toolButton.index))
                        icon.width: 17
                        icon.height: 17
                        icon.color: toolButton.active ? root.accent : root.primary
                        Accessible.name: root.paletteModel.toolAccessibilityLabel(toolButton.index)
                        Accessible.selected: toolButton.active
                        onClicked: root.paletteModel.selectTool(toolButton.index)
                        background: Rectangle {
                            radius: 15
                            color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, toolButton.active ? 0.22 : 0)
                        }
                    }
                }
            }
        }
    }
}

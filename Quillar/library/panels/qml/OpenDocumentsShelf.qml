import QtQuick
import QtQuick.Controls
import Quillar.Foundation
import Quillar.Library
import Quillar.Settings

// The strip of open-paper cards the reader shows when its shelf is expanded: a tap (or Return/Space on the focused
// card) selects a paper, each card has a close button, a long press and a drag reorder the papers
// (Ctrl+Shift+Left/Right moves the focused card one place), and a last tile adds a document. What selecting,
// closing and adding do is the owner's; the shelf itself changes the session only by moving a paper.
Item {
    id: root

    property OpenDocumentsShelfModel shelf: OpenDocumentsShelfModel {}
    readonly property bool dark: AppAppearanceStore.dark
    readonly property color primary: root.dark ? "#f2f2f7" : "#1c1c1e"
    readonly property color secondary: root.dark ? "#98989f" : "#6c6c70"
    readonly property color tileFill: root.dark ? "#2c2c2e" : "#f2f2f7"
    // The card that takes the focus once the cards are made again (after a keyboard move).
    property string focusAfterRebuild: ""

    signal selectRequested(string fileId)
    signal closeRequested(string fileId)
    signal addRequested()

    objectName: "openDocuments.shelf"
    implicitHeight: flick.contentHeight
    implicitWidth: 600
    Accessible.role: Accessible.List
    Accessible.name: QuillarText.localized("reader.a11y.open_documents")

    Binding {
        target: root.shelf
        property: "layoutScale"
        value: root.LayoutScale.scale
    }

    Connections {
        target: root.shelf
        function onSelected(fileId) {
            root.selectRequested(fileId);
        }
    }

    // A translucent fill stands in for the blurred material; a soft line above it for the shadow.
    Rectangle {
        anchors.fill: parent
        color: root.dark ? Qt.rgba(0.11, 0.11, 0.12, 0.82) : Qt.rgba(0.97, 0.97, 0.98, 0.82)
        Rectangle {
            anchors.bottom: parent.top
            width: parent.width
            height: 10
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.18) }
            }
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: row.width
        contentHeight: row.height
        flickableDirection: Flickable.HorizontalFlick
        interactive: !root.shelf.isDragging
        clip: true

        Row {
            id: row
            objectName: "openDocuments.shelf.row"
            leftPadding: root.shelf.scaled(16)
            rightPadding: root.shelf.scaled(16)
            topPadding: root.shelf.scaled(10)
            bottomPadding: root.shelf.scaled(12)
            spacing: root.shelf.spacing

            Repeater {
                model: root.shelf.cards

                // The view's own ids are read inside this component; qmllint 6.4 does not follow ids across a
                // component boundary, though the engine does.
                // qmllint disable unqualified
                delegate: FocusScope {
                    id: card

                    required property var modelData
                    required property int index
                    readonly property string fileId: card.modelData.fileId
                    readonly property bool isActive: card.modelData.isActive
                    readonly property bool isDragged: root.shelf.dragFileId === card.fileId
                    property real pressSceneX: 0
                    property bool dragMoved: false

                    objectName: "openDocuments.card." + card.fileId
                    width: root.shelf.cardWidth
                    height: column.height
                    activeFocusOnTab: true
                    z: card.isDragged ? 20 : 0
                    scale: card.isDragged ? 1.04 : 1
                    Accessible.role: Accessible.Button
                    Accessible.name: card.modelData.title
                    Accessible.description: QuillarText.localized("reader.a11y.reorder_hint")
                    Accessible.selected: card.isActive
                    Component.onCompleted: {
                        if (root.focusAfterRebuild === card.fileId) {
                            root.focusAfterRebuild = "";
                            card.forceActiveFocus();
                        }
                    }

                    transform: Translate {
                        x: {
                            root.shelf.dragTranslation;
                            root.shelf.previewIndex;
                            root.shelf.dragFileId;
                            return root.shelf.dragOffset(card.index);
                        }
                        Behavior on x {
                            enabled: !card.isDragged
                            NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
                        }
                    }

                    Keys.onPressed: event => {
                        const reorder = (event.modifiers & Qt.ControlModifier) && (event.modifiers & Qt.ShiftModifier);
                        if (reorder && (event.key === Qt.Key_Left || event.key === Qt.Key_Right)) {
                            root.focusAfterRebuild = card.fileId;
                            root.shelf.moveBy(card.fileId, event.key === Qt.Key_Left ? -1 : 1);
                            event.accepted = true;
                        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                                   || event.key === Qt.Key_Space) {
                            root.shelf.tapCard(card.fileId);
                            event.accepted = true;
                        }
                    }

                    Column {
                        id: column
                        width: parent.width
                        spacing: root.shelf.scaled(6)

                        Rectangle {
                            id: tile
                            objectName: "openDocuments.card.tile." + card.fileId
                            width: root.shelf.cardWidth
                            height: root.shelf.cardHeight
                            radius: root.shelf.scaled(8)
                            color: root.tileFill
                            border.width: card.isActive ? 2.5 : 1.0
                            border.color: card.isActive ? root.primary
                                                        : Qt.rgba(root.secondary.r, root.secondary.g, root.secondary.b, 0.35)

                            Rectangle {
                                z: -1
                                anchors.fill: parent
                                anchors.topMargin: 3
                                anchors.bottomMargin: -3
                                radius: parent.radius
                                color: Qt.rgba(0, 0, 0, card.isDragged ? 0.28 : 0)
                            }

                            Column {
                                anchors.centerIn: parent
                                width: parent.width - 2 * root.shelf.scaled(8)
                                spacing: 4

                                Label {
                                    objectName: "openDocuments.card.localBadge." + card.fileId
                                    visible: card.modelData.showsLocalBadge
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    text: QuillarText.localized("reader.shelf.local_badge")
                                    font.pixelSize: 11
                                    font.weight: Font.DemiBold
                                    color: root.secondary
                                }
                                Label {
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    wrapMode: Text.Wrap
                                    maximumLineCount: card.modelData.titleLines
                                    elide: Text.ElideRight
                                    text: card.modelData.title
                                    font.pixelSize: 11
                                    font.weight: Font.Medium
                                    color: root.primary
                                }
                            }

                            MouseArea {
                                id: pointer
                                anchors.fill: parent
                                pressAndHoldInterval: 280
                                onClicked: {
                                    card.forceActiveFocus();
                                    root.shelf.tapCard(card.fileId);
                                }
                                onPressed: mouse => {
                                    card.pressSceneX = pointer.mapToItem(null, mouse.x, 0).x;
                                    card.dragMoved = false;
                                }
                                onPressAndHold: root.shelf.beginDrag(card.fileId, card.index)
                                onPositionChanged: mouse => {
                                    if (!card.isDragged)
                                        return;
                                    const dx = pointer.mapToItem(null, mouse.x, 0).x - card.pressSceneX;
                                    if (!card.dragMoved && Math.abs(dx) < 8)
                                        return;
                                    card.dragMoved = true;
                                    root.shelf.updateDrag(dx);
                                }
                                onReleased: {
                                    if (root.shelf.isDragging)
                                        root.shelf.endDrag();
                                }
                                onCanceled: {
                                    if (root.shelf.isDragging)
                                        root.shelf.endDrag();
                                }
                            }

                            ToolButton {
                                objectName: "openDocuments.card.close." + card.fileId
                                anchors.top: parent.top
                                anchors.right: parent.right
                                width: root.shelf.scaled(28)
                                height: root.shelf.scaled(28)
                                padding: 0
                                enabled: !root.shelf.isDragging
                                focusPolicy: Qt.StrongFocus
                                display: AbstractButton.IconOnly
                                icon.name: SymbolIcons.name("xmark.circle.fill")
                                icon.width: root.shelf.scaled(18)
                                icon.height: root.shelf.scaled(18)
                                icon.color: Qt.rgba(0.55, 0.55, 0.58, 0.85)
                                Accessible.name: QuillarText.localized("reader.a11y.close_document")
                                onClicked: root.closeRequested(card.fileId)
                            }
                        }

                        Label {
                            width: root.shelf.cardWidth
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            text: card.modelData.title
                            font.pixelSize: 11
                            color: card.isActive ? root.primary : root.secondary
                        }
                    }

                    Rectangle {
                        visible: card.activeFocus
                        anchors.fill: parent
                        anchors.margins: -3
                        radius: root.shelf.scaled(8) + 3
                        color: "transparent"
                        border.width: 2
                        border.color: root.palette.highlight
                    }
                }
                // qmllint enable unqualified
            }

            Button {
                id: addTile
                objectName: "openDocuments.addTile"
                enabled: !root.shelf.isDragging
                flat: true
                padding: 0
                background: null
                Accessible.name: QuillarText.localized("reader.a11y.new_document")
                onClicked: root.addRequested()

                contentItem: Column {
                    spacing: root.shelf.scaled(6)

                    DashedRoundedFrame {
                        width: root.shelf.cardWidth
                        height: root.shelf.cardHeight
                        radius: root.shelf.scaled(8)
                        lineWidth: 1.5
                        dashLength: 5
                        gapLength: 4
                        fillColor: Qt.rgba(root.tileFill.r, root.tileFill.g, root.tileFill.b, 0.55)
                        strokeColor: addTile.activeFocus ? root.palette.highlight : root.secondary

                        Button {
                            anchors.centerIn: parent
                            display: AbstractButton.IconOnly
                            flat: true
                            background: null
                            focusPolicy: Qt.NoFocus
                            hoverEnabled: false
                            Accessible.ignored: true
                            icon.name: SymbolIcons.name("plus")
                            icon.width: 22
                            icon.height: 22
                            icon.color: root.secondary
                            onClicked: root.addRequested()
                        }
                    }
                    Label {
                        width: root.shelf.cardWidth
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        text: QuillarText.localized("reader.shelf.new_window")
                        font.pixelSize: 11
                        color: root.secondary
                    }
                }
            }
        }
    }
}

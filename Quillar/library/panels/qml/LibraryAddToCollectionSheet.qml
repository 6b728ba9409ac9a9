import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Library
import Quillar.Settings

// Chooses the collection to add papers to: the collection tree to the grandchildren, indented by depth, with a
// check on the collections that already hold every paper. A choice goes to the presenter, then the sheet closes.
Pane {
    id: root

    required property LibraryAddToCollectionModel picker
    readonly property bool dark: AppAppearanceStore.dark
    readonly property color primary: root.dark ? "#f2f2f7" : "#1c1c1e"
    readonly property color secondary: root.dark ? "#98989f" : "#6c6c70"
    readonly property color accent: root.dark ? "#0a84ff" : "#007aff"

    signal dismissRequested()

    objectName: "addToCollectionSheet"
    implicitWidth: 480
    implicitHeight: 560
    padding: 0
    palette.window: root.dark ? "#1c1c1e" : "#f2f2f7"
    palette.windowText: root.primary
    palette.text: root.primary
    palette.buttonText: root.primary
    palette.base: root.dark ? "#2c2c2e" : "#ffffff"
    palette.button: root.dark ? "#3a3a3c" : "#e5e5ea"
    palette.highlight: root.accent
    background: Rectangle { color: root.palette.window }

    Connections {
        target: root.picker
        function onDismissRequested() {
            root.dismissRequested();
        }
    }

    // Laid out once the presenter has given the model.
    Loader {
        anchors.fill: parent
        active: root.picker !== null
        // The view's own ids are read inside this component; qmllint 6.4 does not follow ids across a
        // component boundary, though the engine does.
        // qmllint disable unqualified
        sourceComponent: Component {
            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                Item {
                    Layout.fillWidth: true
                    implicitHeight: 52
                    Button {
                        objectName: "addToCollection.close"
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        flat: true
                        text: QuillarText.localized("common.close")
                        onClicked: root.dismissRequested()
                    }
                    Label {
                        anchors.centerIn: parent
                        text: QuillarText.localized("library.org.choose_collection")
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.margins: 16
                    radius: 10
                    color: root.palette.base

                    Label {
                        objectName: "addToCollection.empty"
                        visible: root.picker.showsNoCollections
                        anchors.left: parent.left
                        anchors.top: parent.top
                        anchors.margins: 14
                        text: QuillarText.localized("library.org.no_collections")
                        color: root.secondary
                    }

                    ListView {
                        objectName: "addToCollection.list"
                        anchors.fill: parent
                        clip: true
                        model: root.picker.rows
                        delegate: ItemDelegate {
                            id: collectionRow

                            required property var modelData
                            objectName: "addToCollection.row." + collectionRow.modelData.id
                            width: collectionRow.ListView.view.width
                            leftPadding: 14 + collectionRow.modelData.indent
                            onClicked: root.picker.pick(collectionRow.modelData.id)
                            Accessible.name: collectionRow.modelData.name
                            Accessible.checked: collectionRow.modelData.marked

                            contentItem: RowLayout {
                                Button {
                                    display: AbstractButton.IconOnly
                                    flat: true
                                    padding: 0
                                    background: null
                                    focusPolicy: Qt.NoFocus
                                    hoverEnabled: false
                                    Accessible.ignored: true
                                    icon.name: SymbolIcons.name(collectionRow.modelData.symbol)
                                    icon.width: 20
                                    icon.height: 20
                                    icon.color: root.accent
                                    onClicked: collectionRow.clicked()
                                }
                                Label {
                                    Layout.fillWidth: true
                                    elide: Text.ElideRight
                                    text: collectionRow.modelData.name
                                }
                                Button {
                                    objectName: "addToCollection.mark." + collectionRow.modelData.id
                                    visible: collectionRow.modelData.marked
                                    display: AbstractButton.IconOnly
                                    flat: true
                                    padding: 0
                                    background: null
                                    focusPolicy: Qt.NoFocus
                                    hoverEnabled: false
                                    Accessible.ignored: true
                                    icon.name: SymbolIcons.name("checkmark")
                                    icon.width: 18
                                    icon.height: 18
                                    icon.color: root.accent
                                    onClicked: collectionRow.clicked()
                                }
                            }
                        }
                    }
                }
            }
        }
        // qmllint enable unqualified
    }
}

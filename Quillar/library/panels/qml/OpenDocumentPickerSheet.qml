import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Library
import Quillar.Settings

// The view's own ids are read inside its delegates; qmllint 6.4 does not follow ids across a component boundary,
// though the engine does.
// qmllint disable unqualified
// The picker is a QAbstractItemModel, whose type description Qt 6.4 on Debian does not install (QtQml.Models):
// the linter resolves neither it nor the picker's own members; the engine does.
// qmllint disable import type property

// Chooses a library paper to open in the reader and where: both panes, the left or the right pane. The papers
// are filtered by title, author or tag as the user types; papers already open are marked and can still be picked.
// Each press of a row hands the paper and the chosen pane to the owner; the owner opens it and closes the sheet.
Pane {
    id: root

    required property OpenDocumentPickerModel picker
    readonly property bool dark: AppAppearanceStore.dark
    readonly property color primary: root.dark ? "#f2f2f7" : "#1c1c1e"
    readonly property color secondary: root.dark ? "#98989f" : "#6c6c70"
    readonly property var targetNames: ["both", "left", "right"]

    signal dismissRequested()

    objectName: "openDocumentPicker"
    implicitWidth: 480
    implicitHeight: 560
    padding: 0
    palette.window: root.dark ? "#1c1c1e" : "#f2f2f7"
    palette.windowText: root.primary
    palette.text: root.primary
    palette.buttonText: root.primary
    palette.base: root.dark ? "#2c2c2e" : "#ffffff"
    palette.button: root.dark ? "#3a3a3c" : "#e5e5ea"
    palette.highlight: root.dark ? "#0a84ff" : "#007aff"
    background: Rectangle { color: root.palette.window }

    Component.onCompleted: if (root.picker) root.picker.sheetShown()
    onVisibleChanged: if (root.visible && root.picker) root.picker.sheetShown()

    Connections {
        target: root.picker
        function onDismissRequested() {
            root.dismissRequested();
        }
    }

    // Laid out once the owner has given the picker.
    Loader {
        anchors.fill: parent
        active: root.picker !== null
        sourceComponent: Component {
            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                Item {
                    Layout.fillWidth: true
                    implicitHeight: 52
                    Button {
                        objectName: "openDocumentPicker.close"
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        flat: true
                        text: QuillarText.localized("common.close")
                        onClicked: root.picker.close()
                    }
                    Label {
                        anchors.centerIn: parent
                        text: QuillarText.localized("reader.picker.title")
                        font.weight: Font.DemiBold
                    }
                }
                PaperSearchable {
                    id: searchable
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    prompt: QuillarText.localized("reader.picker.prompt")
                    identifier: "picker-search"
                    text: root.picker.query
                    onTextChanged: root.picker.query = searchable.text

                    ColumnLayout {
                        anchors.fill: parent
                        spacing: 0
                        TabBar {
                            id: targets
                            objectName: "openDocumentPicker.target"
                            Layout.fillWidth: true
                            Layout.leftMargin: 16
                            Layout.rightMargin: 16
                            Layout.topMargin: 10
                            Layout.bottomMargin: 10
                            Accessible.name: QuillarText.localized("reader.picker.target")
                            // The picker holds the target; a reset when the sheet is shown moves the bar too.
                            property string pickerTarget: root.picker.target
                            onPickerTargetChanged: targets.currentIndex = root.targetNames.indexOf(targets.pickerTarget)
                            Component.onCompleted: targets.currentIndex = root.targetNames.indexOf(root.picker.target)
                            onCurrentIndexChanged: {
                                if (targets.currentIndex >= 0)
                                    root.picker.target = root.targetNames[targets.currentIndex];
                            }
                            TabButton {
                                objectName: "openDocumentPicker.target.both"
                                text: QuillarText.localized("reader.picker.open_both")
                            }
                            TabButton {
                                objectName: "openDocumentPicker.target.left"
                                text: QuillarText.localized("reader.picker.open_left")
                            }
                            TabButton {
                                objectName: "openDocumentPicker.target.right"
                                text: QuillarText.localized("reader.picker.open_right")
                            }
                        }
                        Label {
                            objectName: "openDocumentPicker.empty"
                            visible: root.picker.isEmpty
                            Layout.fillWidth: true
                            Layout.margins: 16
                            text: QuillarText.localized("reader.picker.empty")
                            color: root.secondary
                        }
                        ListView {
                            id: rows
                            objectName: "openDocumentPicker.rows"
                            visible: !root.picker.isEmpty
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            clip: true
                            keyNavigationEnabled: true
                            model: root.picker
                            delegate: ItemDelegate {
                                id: pickerRow
                                required property int index
                                required property string documentId
                                required property string title
                                required property string authorsText
                                required property bool alreadyOpen
                                objectName: "openDocumentPicker.row." + pickerRow.documentId
                                width: ListView.view ? ListView.view.width : 0
                                topPadding: 8
                                bottomPadding: 8
                                leftPadding: 16
                                rightPadding: 16
                                Accessible.name: pickerRow.title
                                onClicked: root.picker.pick(pickerRow.index)
                                contentItem: RowLayout {
                                    spacing: 12
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        Layout.alignment: Qt.AlignTop
                                        spacing: 4
                                        Label {
                                            Layout.fillWidth: true
                                            text: pickerRow.title
                                            font.weight: Font.Medium
                                            color: root.primary
                                            wrapMode: Text.Wrap
                                        }
                                        Label {
                                            visible: pickerRow.authorsText.length > 0
                                            Layout.fillWidth: true
                                            text: pickerRow.authorsText
                                            font.pixelSize: 11
                                            color: root.secondary
                                            wrapMode: Text.Wrap
                                            maximumLineCount: 2
                                            elide: Text.ElideRight
                                        }
                                    }
                                    Label {
                                        objectName: "openDocumentPicker.alreadyOpen." + pickerRow.documentId
                                        visible: pickerRow.alreadyOpen
                                        Layout.alignment: Qt.AlignTop
                                        text: QuillarText.localized("reader.picker.already_open")
                                        font.pixelSize: 10
                                        font.weight: Font.DemiBold
                                        color: root.secondary
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Library
import Quillar.Settings

// How the library on this device stands against the server: the last sync and its result, the device's counts,
// the server's census (counted when the sheet appears and on "Count again") and whether papers and collections
// match. Without a census source (signed out, a synthetic library) only the first two sections show.
Pane {
    id: root

    required property LibrarySyncDetailsModel details
    readonly property bool dark: AppAppearanceStore.dark
    readonly property color primary: root.dark ? "#f2f2f7" : "#1c1c1e"
    readonly property color secondary: root.dark ? "#98989f" : "#6c6c70"
    readonly property color groupFill: root.dark ? "#2c2c2e" : "#ffffff"
    readonly property color orange: root.dark ? "#ff9f0a" : "#ff9500"
    readonly property color green: root.dark ? "#30d158" : "#34c759"

    signal dismissRequested()

    objectName: "syncDetailsSheet"
    implicitWidth: 540
    implicitHeight: 760
    padding: 0
    // Colours for the enabled groups only, and dimmed text for disabled controls: a colour set on the
    // palette as a whole would make disabled controls look enabled.
    palette.active.window: root.dark ? "#1c1c1e" : "#f2f2f7"
    palette.inactive.window: root.dark ? "#1c1c1e" : "#f2f2f7"
    palette.disabled.window: root.dark ? "#1c1c1e" : "#f2f2f7"
    palette.active.windowText: root.primary
    palette.inactive.windowText: root.primary
    palette.disabled.windowText: root.dark ? "#636366" : "#aeaeb2"
    palette.active.text: root.primary
    palette.inactive.text: root.primary
    palette.disabled.text: root.dark ? "#636366" : "#aeaeb2"
    palette.active.buttonText: root.primary
    palette.inactive.buttonText: root.primary
    palette.disabled.buttonText: root.dark ? "#636366" : "#aeaeb2"
    palette.active.base: root.groupFill
    palette.inactive.base: root.groupFill
    palette.disabled.base: root.groupFill
    palette.active.button: root.dark ? "#3a3a3c" : "#e5e5ea"
    palette.inactive.button: root.dark ? "#3a3a3c" : "#e5e5ea"
    palette.disabled.button: root.dark ? "#3a3a3c" : "#e5e5ea"
    palette.active.highlight: root.dark ? "#0a84ff" : "#007aff"
    palette.inactive.highlight: root.dark ? "#0a84ff" : "#007aff"
    palette.disabled.highlight: root.dark ? "#0a84ff" : "#007aff"
    background: Rectangle { color: root.palette.window }
    Component.onCompleted: {
        if (root.details)
            root.details.loadCensus(false);
    }

    component ValueRow: RowLayout {
        property string label
        property string value
        property color valueColor
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        Layout.topMargin: 10
        Layout.bottomMargin: 10
        Label {
            Layout.fillWidth: true
            text: parent.label
        }
        Label {
            text: parent.value
            color: parent.valueColor
            font.family: "monospace"
        }
    }

    component Group: Rectangle {
        default property alias rows: groupColumn.data
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        implicitHeight: groupColumn.implicitHeight
        radius: 10
            ColumnLayout {
            id: groupColumn
            width: parent.width
            spacing: 0
        }
    }

    component Header: Label {
        Layout.fillWidth: true
        Layout.leftMargin: 30
        Layout.topMargin: 14
        font.pixelSize: 12
        font.capitalization: Font.AllUppercase
    }

    // Laid out once the presenter has given the model.
    Loader {
        anchors.fill: parent
        active: root.details !== null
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
                    Label {
                        anchors.centerIn: parent
                        text: QuillarText.localized("library.sync.details.title")
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                    }
                    Button {
                        objectName: "syncDetails.close"
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        flat: true
                        text: QuillarText.localized("common.close")
                        onClicked: root.dismissRequested()
                    }
                }

                ScrollView {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    contentWidth: availableWidth

                    ColumnLayout {
                        width: parent.width
                        spacing: 6

                        Group {
                            objectName: "syncDetails.lastSyncSection"
                            color: root.groupFill
                            Layout.topMargin: 8
                            ValueRow {
                                label: QuillarText.localized("library.last_sync")
                                value: root.details.lastSyncText
                                valueColor: root.secondary
                            }
                            ValueRow {
                                objectName: "syncDetails.result"
                                label: QuillarText.localized("library.sync.details.result")
                                value: root.details.resultText
                                valueColor: root.details.resultIsError ? root.orange : root.secondary
                            }
                            ValueRow {
                                visible: root.details.libraryVersionText.length > 0
                                label: QuillarText.localized("library.sync.details.library_version")
                                value: root.details.libraryVersionText
                                valueColor: root.secondary
                            }
                        }

                        Header {
                            color: root.secondary
                            text: QuillarText.localized("library.sync.details.section.device")
                        }
                        Group {
                            objectName: "syncDetails.deviceSection"
                            color: root.groupFill
                            Repeater {
                                model: root.details.deviceRows
                                delegate: ValueRow {
                                    required property var modelData
                                    label: QuillarText.localized(modelData.labelKey)
                                    value: modelData.value
                                    valueColor: root.secondary
                                }
                            }
                        }

                        Header {
                            visible: root.details.showsServerSection
                            color: root.secondary
                            text: QuillarText.localized("library.sync.details.section.server")
                        }
                        Group {
                            objectName: "syncDetails.serverSection"
                            visible: root.details.showsServerSection
                            color: root.groupFill
                            Repeater {
                                model: root.details.serverRows
                                delegate: ValueRow {
                                    required property var modelData
                                    label: QuillarText.localized(modelData.labelKey)
                                    value: modelData.value
                                    valueColor: root.secondary
                                }
                            }
                        }
                        Label {
                            visible: root.details.showsServerSection
                            Layout.fillWidth: true
                            Layout.leftMargin: 30
                            Layout.rightMargin: 30
                            wrapMode: Text.WordWrap
                            font.pixelSize: 12
                            color: root.secondary
                            text: QuillarText.localized("library.sync.details.footer")
                        }

                        Header {
                            visible: root.details.hasSource
                            color: root.secondary
                            text: QuillarText.localized("library.sync.details.section.check")
                        }
                        Group {
                            objectName: "syncDetails.checkSection"
                            visible: root.details.hasSource
                            color: root.groupFill

                            RowLayout {
                                objectName: "syncDetails.counting"
                                visible: root.details.isCounting
                                Layout.fillWidth: true
                                Layout.margins: 14
                                Label {
                                    Layout.fillWidth: true
                                    text: QuillarText.localized("library.sync.details.counting")
                                }
                                QuillarBusyIndicator {
                                    active: root.details.isCounting
                                    implicitWidth: 22
                                    implicitHeight: 22
                                }
                            }
                            Label {
                                objectName: "syncDetails.censusError"
                                visible: !root.details.isCounting && root.details.censusError.length > 0
                                Layout.fillWidth: true
                                Layout.margins: 14
                                wrapMode: Text.WordWrap
                                text: root.details.censusError
                                color: root.orange
                            }
                            Repeater {
                                model: root.details.isCounting || root.details.censusError.length > 0
                                       ? [] : [root.details.papersCheck, root.details.collectionsCheck]
                                delegate: ItemDelegate {
                                    required property var modelData
                                    visible: modelData.kind !== "unknown"
                                    Layout.fillWidth: true
                                    enabled: true
                                    focusPolicy: Qt.NoFocus
                                    hoverEnabled: false
                                    background: null
                                    text: modelData.text
                                    icon.name: SymbolIcons.name(modelData.symbol)
                                    icon.color: modelData.kind === "off" ? root.orange : root.green
                                    palette.active.buttonText: modelData.kind === "off" ? root.orange : root.green
                                    palette.inactive.buttonText: modelData.kind === "off" ? root.orange : root.green
                                    palette.disabled.buttonText: root.dark ? "#636366" : "#aeaeb2"
                                }
                            }
                            Label {
                                objectName: "syncDetails.offHint"
                                visible: !root.details.isCounting && root.details.showsOffHint
                                Layout.fillWidth: true
                                Layout.leftMargin: 14
                                Layout.rightMargin: 14
                                Layout.bottomMargin: 6
                                wrapMode: Text.WordWrap
                                font.pixelSize: 13
                                color: root.secondary
                                text: QuillarText.localized("library.sync.details.off_hint")
                            }
                            Label {
                                objectName: "syncDetails.trashedNote"
                                visible: !root.details.isCounting && root.details.showsTrashedCollectionsNote
                                Layout.fillWidth: true
                                Layout.leftMargin: 14
                                Layout.rightMargin: 14
                                Layout.bottomMargin: 6
                                wrapMode: Text.WordWrap
                                font.pixelSize: 13
                                color: root.secondary
                                text: QuillarText.localized("library.sync.details.trashed_collections_note")
                            }
                            Button {
                                objectName: "syncDetails.recount"
                                Layout.margins: 10
                                flat: true
                                enabled: !root.details.isCounting
                                text: QuillarText.localized("library.sync.details.recount")
                                onClicked: root.details.loadCensus(true)
                            }
                        }
                        Item {
                            implicitHeight: 16
                        }
                    }
                }
            }
        }
        // qmllint enable unqualified
    }
}

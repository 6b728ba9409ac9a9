import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Reader
import Quillar.Settings

// The view's own ids are read inside its components and delegates; qmllint 6.4 does not follow ids across a
// component boundary, though the engine does.
// qmllint disable unqualified

// The reader sidebar's frame: a header that is the sidebar section's grab area (the handle pill, an optional close
// button and the tab picker), a divider, and the selected tab's content. The view keeps no state: `tab` shows the
// selected tab, a choice in the picker is reported through `tabChosen` for the owner to adopt, and only the
// selected tab's component is built (switching tabs drops the previous content and its state).
Rectangle {
    id: root

    // Raw value of the selected tab.
    property string tab: "outline"
    property real sidebarWidth: 300
    // function() run by the close button; without one there is no close button.
    property var closeAction: null
    property Component thumbnails: null
    property Component annotations: null
    property Component outline: null
    property Component figures: null
    // Given by the sections row; the header's grab area and grabber do nothing without it.
    property ReaderSectionGrab sectionGrab: null

    readonly property bool closable: typeof root.closeAction === "function"
    readonly property bool dark: AppAppearanceStore.dark
    readonly property color primary: root.dark ? "#f2f2f7" : "#1c1c1e"
    readonly property color secondary: root.dark ? "#98989f" : "#6c6c70"

    signal tabChosen(string tab)

    objectName: "sidebar"
    implicitWidth: root.sidebarWidth
    implicitHeight: column.implicitHeight
    color: root.dark ? "#000000" : "#f2f2f7"

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 0

        Item {
            id: header
            objectName: "sidebar.header"
            Layout.fillWidth: true
            implicitHeight: headerColumn.implicitHeight

            ReaderSectionGrabArea {
                anchors.fill: parent
                grab: root.sectionGrab
                headerControls: closeLoader.item ? [picker, closeLoader.item] : [picker]
            }

            ColumnLayout {
                id: headerColumn
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 0

                Item {
                    id: handleRow
                    objectName: "sidebar.handleRow"
                    Layout.fillWidth: true
                    Layout.preferredHeight: root.closable ? 26 : grabber.implicitHeight

                    ReaderSectionGrabber {
                        id: grabber
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        grab: root.sectionGrab
                    }

                    // The glyph keeps its own size in the layout; its tap area reaches 14 points before it, 12
                    // after it and 6 above and below.
                    Item {
                        id: glyphSlot
                        visible: root.closable
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 12
                        height: 12

                        Loader {
                            id: closeLoader
                            active: root.closable
                            x: -14
                            y: -6
                            sourceComponent: AbstractButton {
                                id: closeButton
                                objectName: "sidebar.close"
                                width: glyphSlot.width + 26
                                height: glyphSlot.height + 12
                                focusPolicy: Qt.TabFocus
                                Accessible.name: QuillarText.localized("common.close")
                                onClicked: if (root.closable) root.closeAction()

                                contentItem: Item {
                                    IconImage {
                                        x: 14
                                        y: 6
                                        width: glyphSlot.width
                                        height: glyphSlot.height
                                        sourceSize.width: glyphSlot.width
                                        sourceSize.height: glyphSlot.height
                                        name: SymbolIcons.name("xmark")
                                        color: closeButton.down ? Qt.darker(root.secondary, 1.3) : root.secondary
                                    }
                                }
                                background: null
                            }
                        }
                    }
                }

                TabBar {
                    id: picker
                    objectName: "sidebar.picker"
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    Layout.topMargin: root.closable ? 2 : 10
                    Layout.bottomMargin: 10
                    Accessible.name: QuillarText.localized("reader.sidebar.toggle")
                    currentIndex: ReaderSidebarTabs.indexOf(root.tab)
                    spacing: 0
                    // A segmented control: a sunken track with the chosen segment raised.
                    background: Rectangle {
                        implicitHeight: 28
                        radius: 7
                        color: root.dark ? "#2c2c2e" : "#e3e3e8"
                    }

                    Repeater {
                        model: ReaderSidebarTabs.rawValues

                        delegate: TabButton {
                            id: segment

                            required property string modelData

                            objectName: "sidebar.tab." + segment.modelData
                            text: ReaderSidebarTabs.title(segment.modelData)
                            font.pixelSize: 12
                            font.weight: segment.checked ? Font.DemiBold : Font.Normal
                            topPadding: 5
                            bottomPadding: 5
                            leftPadding: 4
                            rightPadding: 4
                            Accessible.role: Accessible.PageTab
                            contentItem: Label {
                                text: segment.text
                                font: segment.font
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                                color: segment.checked ? root.primary : root.secondary
                            }
                            background: Rectangle {
                                anchors.fill: parent
                                anchors.margins: 2
                                radius: 6
                                visible: segment.checked
                                color: root.dark ? "#636366" : "#ffffff"
                                border.width: root.dark ? 0 : 1
                                border.color: "#d1d1d6"
                            }
                            onClicked: {
                                // The owner decides; the picker shows its choice again until `tab` changes.
                                picker.currentIndex = Qt.binding(() => ReaderSidebarTabs.indexOf(root.tab))
                                if (segment.modelData !== root.tab) root.tabChosen(segment.modelData)
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            objectName: "sidebar.divider"
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: root.dark ? Qt.rgba(0.33, 0.33, 0.35, 0.6) : Qt.rgba(0.24, 0.24, 0.26, 0.29)
        }

        Loader {
            id: content
            objectName: "sidebar.content"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: root.tab === "thumbnails" ? root.thumbnails
                             : root.tab === "annotations" ? root.annotations
                             : root.tab === "outline" ? root.outline
                             : root.tab === "figures" ? root.figures : null
        }
    }
}

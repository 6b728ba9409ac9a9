import QtQuick
import QtQuick.Controls
import Quillar.Reader
import Quillar.Settings

// qmllint disable unqualified

// A reader-like window for the sections tests: the sidebar frame with a resizer on the side facing main, a plain
// main section and a side column with a grab header and its own resizer, laid out by the sections row. Moves are
// recorded and adopted, as the reader screen does with its order store.
Rectangle {
    id: host

    property var order: ["sidebar", "main", "column"]
    property var showing: ["sidebar", "column"]
    property var moves: []
    property string tab: "outline"
    property real sidebarWidth: 280
    property real columnWidth: 340
    property bool closable: true
    property bool rightToLeft: false
    // Moves happen at once, so that geometry can be read right after an event.
    property bool reduceMotion: true
    property int closeCount: 0
    property int resets: 0
    property var built: ({})

    readonly property bool dark: AppAppearanceStore.dark

    function noteBuilt(tab, delta) {
        const counts = Object.assign({}, host.built)
        counts[tab] = (counts[tab] || 0) + delta
        host.built = counts
    }

    width: 1200
    height: 700
    color: host.dark ? "#1c1c1e" : "#ffffff"
    LayoutMirroring.enabled: host.rightToLeft
    LayoutMirroring.childrenInherit: true

    component TabContent: Rectangle {
        id: tabContent
        required property string name
        color: "transparent"
        Component.onCompleted: host.noteBuilt(tabContent.name, 1)
        Component.onDestruction: host.noteBuilt(tabContent.name, -1)
        Column {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 10
            Repeater {
                model: 6
                delegate: Label {
                    required property int index
                    width: parent.width
                    text: tabContent.name + " " + (index + 1)
                    textFormat: Text.PlainText
                    color: host.dark ? "#f2f2f7" : "#1c1c1e"
                }
            }
        }
    }

    ReaderSectionsRow {
        id: row
        objectName: "host.row"
        anchors.fill: parent
        order: host.order
        showing: host.showing
        reduceMotion: host.reduceMotion
        labels: ({ sidebar: "Sidebar", column: "Pinned figure" })
        moveHandler: function(order, section, input) {
            host.moves = host.moves.concat([[order.join(","), section, input]])
            host.order = order
        }

        sidebar: Component {
            Item {
                id: sidebarSection
                property ReaderSectionGrab sectionGrab: null
                implicitWidth: host.sidebarWidth + 8

                ReaderSidebarView {
                    id: sidebarView
                    x: sidebarSection.sectionGrab && !sidebarSection.sectionGrab.leftOfMain ? 8 : 0
                    width: host.sidebarWidth
                    height: parent.height
                    sidebarWidth: host.sidebarWidth
                    tab: host.tab
                    sectionGrab: sidebarSection.sectionGrab
                    closeAction: host.closable ? function() { host.closeCount += 1 } : null
                    onTabChosen: tab => host.tab = tab
                    thumbnails: Component { TabContent { name: "thumbnails" } }
                    annotations: Component { TabContent { name: "annotations" } }
                    outline: Component { TabContent { name: "outline" } }
                    figures: Component { TabContent { name: "figures" } }
                }
                ReaderColumnResizer {
                    identifier: "reader.resizer.sidebar"
                    x: sidebarSection.sectionGrab && !sidebarSection.sectionGrab.leftOfMain ? 0 : host.sidebarWidth
                    height: parent.height
                    side: sidebarSection.sectionGrab && !sidebarSection.sectionGrab.leftOfMain
                          ? ReaderColumnResizerModel.Trailing : ReaderColumnResizerModel.Leading
                    columnWidth: host.sidebarWidth
                    minimum: 220
                    maximum: 460
                    readerWidth: row.width
                    otherColumns: host.columnWidth
                    onChange: width => host.sidebarWidth = width
                    onCommit: width => host.sidebarWidth = width
                    onReset: { host.resets += 1; host.sidebarWidth = 280 }
                }
            }
        }

        main: Component {
            Rectangle {
                objectName: "host.main"
                color: host.dark ? "#1c1c1e" : Qt.rgba(0.96, 0.94, 0.90, 1)
                Label {
                    anchors.centerIn: parent
                    text: "Paper"
                    color: host.dark ? "#98989f" : "#6c6c70"
                }
            }
        }

        column: Component {
            Item {
                id: columnSection
                property ReaderSectionGrab sectionGrab: null
                implicitWidth: host.columnWidth + 8

                ReaderColumnResizer {
                    identifier: "reader.resizer.column"
                    x: columnSection.sectionGrab && columnSection.sectionGrab.leftOfMain ? host.columnWidth : 0
                    height: parent.height
                    side: columnSection.sectionGrab && columnSection.sectionGrab.leftOfMain
                          ? ReaderColumnResizerModel.Leading : ReaderColumnResizerModel.Trailing
                    columnWidth: host.columnWidth
                    minimum: 320
                    maximum: 560
                    readerWidth: row.width
                    otherColumns: host.sidebarWidth
                    onCommit: width => host.columnWidth = width
                }
                Rectangle {
                    x: columnSection.sectionGrab && columnSection.sectionGrab.leftOfMain ? 0 : 8
                    width: host.columnWidth
                    height: parent.height
                    color: host.dark ? "#000000" : "#f2f2f7"
                    Item {
                        id: columnHeader
                        objectName: "host.columnHeader"
                        width: parent.width
                        height: 44
                        ReaderSectionGrabArea {
                            anchors.fill: parent
                            grab: columnSection.sectionGrab
                        }
                        ReaderSectionGrabber {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            grab: columnSection.sectionGrab
                        }
                        Label {
                            anchors.centerIn: parent
                            text: "Figure 3"
                            color: host.dark ? "#f2f2f7" : "#1c1c1e"
                        }
                    }
                }
            }
        }
    }
}

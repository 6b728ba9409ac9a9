import QtQuick
import Quillar.Reader
import Quillar.Settings

// The row's own ids are read inside its delegates; qmllint 6.4 does not follow ids across a component boundary,
// though the engine does.
// qmllint disable unqualified

// The reader's sections side by side: the sidebar, the main section (which fills what the others leave) and the
// side column, in `order` filtered to `showing` (main always shows), reversed in a right-to-left layout. The row
// itself is laid out left to right whatever the layout direction; each cell gives its content the row's own
// direction back. A movable section's content receives a `sectionGrab` (when it declares that property) for its
// header's grab area and grabber; the main section gets none.
//
// While a section is lifted it follows the pointer above the others, on a background with a shadow, and the
// others slide to where they would stand after the drop. Order and lift changes move the cells with the reader's
// spring, or at once when the desktop asks for less motion. Each cell's frame goes to the controller, and the
// movable ones' frames in window coordinates to the process-wide record the edge strips consult.
Item {
    id: root

    // Raw values of the full order, left to right in a left-to-right layout.
    property var order: ["sidebar", "main", "column"]
    property var showing: ["main"]
    // The spoken label of each movable section, by raw value.
    property var labels: ({})
    property Component sidebar: null
    property Component main: null
    property Component column: null
    // function(order, movedSection, input): adopt a new order; null lets nothing move.
    property var moveHandler: null
    property bool reduceMotion: ReaderSpringMotion.reduceMotion

    readonly property ReaderSectionsController controller: ReaderSectionsController {}
    readonly property bool rightToLeft: root.LayoutMirroring.enabled
    readonly property var physical: root.controller.screenOrder(root.order, root.showing, root.rightToLeft)
    readonly property string motionKey: root.order.join(",") + "|" + root.controller.liftedSection + "|"
                                        + (root.controller.lifting ? root.controller.liftTarget : "")
    property bool animating: false
    property bool ready: false
    // The content widths of the movable sections, by raw value, as their cells report them.
    property var contentWidths: ({})
    readonly property bool dark: AppAppearanceStore.dark

    function syncController() {
        root.controller.update(root.order, root.showing, root.rightToLeft)
    }

    function widthOf(section) {
        return section === "main" ? root.mainWidth : (root.contentWidths[section] || 0)
    }

    function noteContentWidth(section, width) {
        if (root.contentWidths[section] === width) return
        const widths = Object.assign({}, root.contentWidths)
        widths[section] = width
        root.contentWidths = widths
    }

    // What the main section gets: the row less the shown movable sections.
    readonly property real mainWidth: {
        let taken = 0
        for (const section of root.physical)
            if (section !== "main") taken += root.contentWidths[section] || 0
        return Math.max(0, root.width - taken)
    }

    objectName: "reader.sectionsRow"
    clip: true

    onOrderChanged: root.syncController()
    onShowingChanged: root.syncController()
    onRightToLeftChanged: root.syncController()
    onMoveHandlerChanged: root.controller.setMoveHandler(root.moveHandler)
    onWidthChanged: root.controller.setRowWidthFromView(root.width)
    onMotionKeyChanged: {
        if (root.reduceMotion || !root.ready) return
        root.animating = true
        settle.restart()
    }
    Component.onCompleted: {
        root.syncController()
        root.controller.setMoveHandler(root.moveHandler)
        root.controller.setRowWidthFromView(root.width)
        root.ready = true
    }
    Component.onDestruction: root.controller.clearWindowFrames()

    Timer {
        id: settle
        interval: ReaderSpringMotion.duration
        onTriggered: root.animating = false
    }

    Item {
        id: stack
        anchors.fill: parent
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true

        Repeater {
            id: cells
            model: ["sidebar", "main", "column"]

            delegate: Item {
                id: cell

                required property string modelData
                required property int index
                readonly property string section: cell.modelData
                readonly property int screenIndex: root.physical.indexOf(cell.section)
                readonly property int mainIndex: root.physical.indexOf("main")
                readonly property bool shown: cell.screenIndex >= 0
                readonly property bool lifted: root.controller.lifting && root.controller.liftedSection === cell.section
                readonly property var loaded: content.item
                readonly property real contentWidth: cell.loaded ? cell.loaded.implicitWidth : 0
                readonly property real cellWidth: root.widthOf(cell.section)
                readonly property real layoutX: {
                    let x = 0
                    for (let i = 0; i < cell.screenIndex; ++i) x += root.widthOf(root.physical[i])
                    return x
                }
                property real offset: cell.lifted ? root.controller.liftOffset
                                                           : (root.controller.shifts[cell.section] || 0)
                property real appearing: 0
                property bool ready: false

                function reportFrames() {
                    if (!cell.shown) return
                    root.controller.setFrame(cell.section, Qt.rect(cell.layoutX, 0, cell.cellWidth, root.height))
                    if (cell.section !== "main")
                        root.controller.recordWindowFrame(cell.section,
                                                          root.mapToItem(null, cell.layoutX, 0, cell.cellWidth, root.height))
                }

                objectName: "reader.section." + cell.section
                visible: cell.shown
                x: cell.layoutX
                width: cell.cellWidth
                height: root.height
                z: cell.lifted ? 1 : 0
                LayoutMirroring.enabled: root.rightToLeft
                LayoutMirroring.childrenInherit: true
                transform: Translate { x: cell.offset + cell.appearing }

                Behavior on x {
                    enabled: root.animating
                    NumberAnimation { duration: ReaderSpringMotion.duration; easing: ReaderSpringMotion.easing }
                }
                Behavior on offset {
                    enabled: root.animating && !cell.lifted
                    NumberAnimation { duration: ReaderSpringMotion.duration; easing: ReaderSpringMotion.easing }
                }
                NumberAnimation {
                    id: slideIn
                    target: cell
                    property: "appearing"
                    to: 0
                    duration: ReaderSpringMotion.duration
                    easing: ReaderSpringMotion.easing
                }

                onShownChanged: {
                    if (!cell.shown) {
                        if (cell.section !== "main") root.controller.forgetWindowFrame(cell.section)
                        return
                    }
                    cell.reportFrames()
                    if (root.reduceMotion || !cell.ready || !root.ready) return
                    // A section comes in from the edge on its side of the main section.
                    cell.appearing = cell.screenIndex >= cell.mainIndex ? root.width - cell.layoutX : -cell.layoutX - cell.cellWidth
                    slideIn.restart()
                }
                onContentWidthChanged: if (cell.section !== "main") root.noteContentWidth(cell.section, cell.contentWidth)
                onLayoutXChanged: cell.reportFrames()
                onCellWidthChanged: cell.reportFrames()
                onHeightChanged: cell.reportFrames()
                Component.onCompleted: {
                    if (cell.section !== "main") root.noteContentWidth(cell.section, cell.contentWidth)
                    cell.ready = true
                    cell.reportFrames()
                }
                Component.onDestruction: if (cell.section !== "main") root.controller.forgetWindowFrame(cell.section)

                ReaderSectionGrab {
                    id: grab
                    controller: root.controller
                    section: cell.section
                    lifted: cell.lifted
                    label: root.labels[cell.section] || ""
                    leftOfMain: cell.screenIndex >= 0 && cell.screenIndex < cell.mainIndex
                }

                // The lifted section's background and shadow (black at 25 %, radius 16, 6 points down).
                Item {
                    objectName: "reader.section.liftBackground." + cell.section
                    anchors.fill: parent
                    visible: cell.lifted

                    Repeater {
                        model: 8
                        delegate: Rectangle {
                            required property int index
                            x: -(index + 1) * 2
                            y: 6 - (index + 1) * 2
                            width: parent.width + (index + 1) * 4
                            height: parent.height + (index + 1) * 4
                            radius: (index + 1) * 2
                            color: Qt.rgba(0, 0, 0, 0.25 / 8)
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        color: root.dark ? "#000000" : "#ffffff"
                    }
                }

                Loader {
                    id: content
                    anchors.fill: parent
                    sourceComponent: cell.section === "sidebar" ? root.sidebar
                                     : cell.section === "main" ? root.main : root.column
                    active: cell.shown
                    // The grab object stays the cell's for its life; its fields follow the lift and the order.
                    onLoaded: if (cell.section !== "main" && "sectionGrab" in cell.loaded) cell.loaded.sectionGrab = grab
                }
            }
        }
    }

    Connections {
        target: root.Window.window
        function onWidthChanged() { root.reportAllFrames() }
        function onHeightChanged() { root.reportAllFrames() }
    }

    function reportAllFrames() {
        for (let i = 0; i < cells.count; ++i) {
            const cell = cells.itemAt(i)
            if (cell) cell.reportFrames()
        }
    }
}

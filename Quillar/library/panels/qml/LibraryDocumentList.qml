import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Library
import Quillar.Settings

// The view's own ids are read inside its components and delegates; qmllint 6.4 does not follow ids across a
// component boundary, though the engine does.
// qmllint disable unqualified
// The list model is a QAbstractItemModel, whose type description Qt 6.4 on Debian does not install (QtQml.Models):
// the linter resolves neither it nor the model's own members; the engine does.
// qmllint disable import type property

// The documents section of the library list: the placeholder while a scope's catalogue is fetched; otherwise the
// reading-status chips (not in the trash), then the rows a page at a time with a loading row below them, or the
// text that says why the list is empty; the trash note as the footer. Keys: Up and Down move between rows, Return
// opens the current row as a click does, Space toggles it while selecting, and the Menu key or Shift+F10 opens its
// context menu, as a right click does.
FocusScope {
    id: root

    required property LibraryScreenModel screen
    // The screen's list model.
    readonly property LibraryDocumentListModel listModel: root.screen ? root.screen.documentList : null
    // How far the rows are dragged past their top (negative) or bottom (positive); 0 at rest. The column pulls to
    // refresh from it.
    property real verticalOvershoot: 0
    readonly property bool dark: AppAppearanceStore.dark
    readonly property color primary: root.dark ? "#f2f2f7" : "#1c1c1e"
    readonly property color secondary: root.dark ? "#98989f" : "#6c6c70"
    readonly property color accent: root.dark ? "#0a84ff" : "#007aff"

    objectName: "library.documentList"
    implicitWidth: 560
    implicitHeight: 480

    // Laid out once the screen has given its list.
    Loader {
        anchors.fill: parent
        active: root.listModel !== null
        focus: true
        sourceComponent: Component {
            FocusScope {
                id: body
                anchors.fill: parent
                focus: true

                // Opens the context menu of a row at a point of the row (its leading edge for the keyboard).
                function openContextMenu(index, x, y) {
                    const rowItem = list.itemAtIndex(index);
                    if (!rowItem) return;
                    const entries = root.listModel.contextMenu(index);
                    while (rowMenu.count > 0) rowMenu.takeItem(0).destroy();
                    rowMenu.rowIndex = index;
                    for (const entry of entries) {
                        if (entry.isDivider) {
                            rowMenu.addItem(separatorComponent.createObject(rowMenu.contentItem));
                        } else if (entry.id === "otherPDFs") {
                            const submenu = submenuComponent.createObject(rowMenu.contentItem,
                                                                          { title: entry.title, rowIndex: index });
                            for (const pdf of entry.submenu)
                                submenu.addItem(attachmentComponent.createObject(submenu.contentItem,
                                                                                 { entry: pdf, rowIndex: index }));
                            rowMenu.addMenu(submenu);
                        } else {
                            rowMenu.addItem(entryComponent.createObject(rowMenu.contentItem,
                                                                        { entry: entry, rowIndex: index }));
                        }
                    }
                    if (rowMenu.count > 0) rowMenu.popup(rowItem, x, y);
                }
                // The loading row counts as appeared once it scrolls into the view.
                function checkLoadingRow() {
                    if (!root.listModel.showsLoadingRow || !list.footerItem) return;
                    if (list.footerItem.y < list.contentY + list.height) root.listModel.loadingRowAppeared();
                }

                Rectangle {
                    anchors.fill: parent
                    color: root.dark ? "#1c1c1e" : "#ffffff"
                }

                Component {
                    id: entryComponent
                    MenuItem {
                        id: entryItem
                        property var entry: ({})
                        property int rowIndex: -1
                        objectName: "library.rowMenu." + entryItem.entry.id
                        text: entryItem.entry.title
                        enabled: entryItem.entry.enabled
                        icon.name: SymbolIcons.name(entryItem.entry.symbol)
                        icon.color: entryItem.entry.destructive ? "#ff3b30" : root.primary
                        palette.windowText: entryItem.entry.destructive ? "#ff3b30" : root.primary
                        onTriggered: root.listModel.performAction(entryItem.rowIndex, entryItem.entry.id)
                    }
                }
                Component {
                    id: separatorComponent
                    MenuSeparator {}
                }
                Component {
                    id: submenuComponent
                    Menu {
                        property int rowIndex: -1
                        objectName: "library.rowMenu.otherPDFs"
                        palette: rowMenu.palette
                    }
                }
                Component {
                    id: attachmentComponent
                    MenuItem {
                        id: attachmentItem
                        property var entry: ({})
                        property int rowIndex: -1
                        objectName: "library.rowMenu.pdf." + attachmentItem.entry.id
                        text: attachmentItem.entry.title
                        checkable: true
                        checked: attachmentItem.entry.checked
                        Accessible.selected: attachmentItem.entry.checked
                        onTriggered: root.listModel.chooseAttachment(attachmentItem.rowIndex, attachmentItem.entry.id)
                    }
                }
                Menu {
                    id: rowMenu
                    property int rowIndex: -1
                    objectName: "library.rowMenu"
                    palette.window: root.dark ? "#2c2c2e" : "#ffffff"
                    palette.base: root.dark ? "#2c2c2e" : "#ffffff"
                    palette.text: root.primary
                    palette.windowText: root.primary
                    palette.buttonText: root.primary
                    palette.highlight: root.accent
                    palette.highlightedText: "#ffffff"
                    // The keys go back to the rows once the menu closes.
                    onClosed: list.forceActiveFocus()
                }

                Loader {
                    objectName: "library.documentList.placeholder"
                    active: root.listModel.showsPlaceholder && root.listModel.catalogSyncProgress !== null
                    anchors.centerIn: parent
                    sourceComponent: CatalogSyncPlaceholder {
                        progress: root.listModel.catalogSyncProgress
                    }
                }

                // A right click on a row opens its menu. Over the rows, not inside them: a swiping row takes every
                // press of its children. A left press passes through.
                MouseArea {
                    objectName: "library.documentList.secondaryClicks"
                    anchors.fill: list
                    z: 1
                    acceptedButtons: Qt.RightButton
                    // On the press, as desktop context menus open.
                    onPressed: mouse => {
                        const inContent = list.contentItem.mapFromItem(list, mouse.x, mouse.y);
                        const index = list.indexAt(inContent.x, inContent.y);
                        if (index < 0) return;
                        const rowItem = list.itemAtIndex(index);
                        const point = rowItem.mapFromItem(list, mouse.x, mouse.y);
                        list.currentIndex = index;
                        list.forceActiveFocus();
                        body.openContextMenu(index, point.x, point.y);
                    }
                }

                ListView {
                    id: list
                    objectName: "library.documentList.rows"
                    anchors.fill: parent
                    visible: !root.listModel.showsPlaceholder
                    focus: true
                    clip: true
                    // Rows are made only as they come into view, so that making a row is its appearance.
                    cacheBuffer: 0
                    keyNavigationEnabled: true
                    // A drag may pull the rows past their edges (pull to refresh at the top); a wheel stops there.
                    boundsBehavior: Flickable.DragOverBounds
                    model: root.listModel
                    currentIndex: -1
                    highlightMoveDuration: 0
                    ScrollBar.vertical: ScrollBar {}

                    onContentYChanged: body.checkLoadingRow()
                    onVerticalOvershootChanged: root.verticalOvershoot = list.verticalOvershoot
                    onHeightChanged: body.checkLoadingRow()
                    onContentHeightChanged: body.checkLoadingRow()

                    Keys.onPressed: event => {
                        const index = list.currentIndex;
                        const menuKey = event.key === Qt.Key_Menu
                                        || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier));
                        if (menuKey && index >= 0) {
                            body.openContextMenu(index, 24, 12);
                            event.accepted = true;
                        } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && index >= 0) {
                            const item = list.itemAtIndex(index);
                            if (item && item.mainEnabled) root.listModel.rowTapped(index);
                            event.accepted = true;
                        } else if (event.key === Qt.Key_Space && index >= 0 && root.listModel.isSelecting) {
                            root.listModel.rowTapped(index);
                            event.accepted = true;
                        } else if (event.key === Qt.Key_Down && index < 0 && list.count > 0) {
                            list.currentIndex = 0;
                            event.accepted = true;
                        }
                    }

                    header: ColumnLayout {
                        width: ListView.view ? ListView.view.width : 0
                        spacing: 0
                        Flickable {
                            objectName: "library.statusFilterBar"
                            visible: root.listModel.showsStatusBar
                            Layout.fillWidth: true
                            Layout.topMargin: 6
                            Layout.bottomMargin: 2
                            Layout.leftMargin: 16
                            Layout.rightMargin: 16
                            implicitHeight: chipRow.implicitHeight + 4
                            contentWidth: chipRow.implicitWidth
                            flickableDirection: Flickable.HorizontalFlick
                            boundsBehavior: Flickable.StopAtBounds
                            clip: true
                            Accessible.role: Accessible.Grouping
                            Accessible.name: QuillarText.localized("library.status_filter.title")
                            Row {
                                id: chipRow
                                y: 2
                                spacing: 8
                                Repeater {
                                    model: root.listModel.statusChips
                                    delegate: AbstractButton {
                                        id: chip
                                        required property var modelData
                                        objectName: "library.statusChip." + chip.modelData.id
                                        focusPolicy: Qt.NoFocus
                                        checkable: false
                                        leftPadding: 10
                                        rightPadding: 10
                                        topPadding: 6
                                        bottomPadding: 6
                                        Accessible.role: Accessible.Button
                                        Accessible.name: chip.modelData.accessibilityLabel
                                        Accessible.selected: chip.modelData.active
                                        background: Rectangle {
                                            radius: height / 2
                                            color: chip.modelData.active ? root.accent
                                                   : Qt.rgba(root.secondary.r, root.secondary.g, root.secondary.b, 0.12)
                                        }
                                        contentItem: Row {
                                            spacing: 4
                                            IconImage {
                                                visible: chip.modelData.symbol.length > 0
                                                anchors.verticalCenter: parent.verticalCenter
                                                name: SymbolIcons.name(chip.modelData.symbol)
                                                sourceSize.width: 10
                                                sourceSize.height: 10
                                                color: chip.modelData.active ? "white" : root.primary
                                            }
                                            Label {
                                                text: chip.modelData.title
                                                font.pixelSize: 11
                                                font.weight: Font.DemiBold
                                                color: chip.modelData.active ? "white" : root.primary
                                            }
                                            Label {
                                                visible: chip.modelData.countText !== undefined
                                                text: chip.modelData.countText !== undefined
                                                      ? chip.modelData.countText : ""
                                                font.pixelSize: 11
                                                font.weight: Font.DemiBold
                                                color: chip.modelData.active ? Qt.rgba(1, 1, 1, 0.85) : root.secondary
                                            }
                                        }
                                        onClicked: root.listModel.chooseStatusFilter(chip.modelData.id)
                                    }
                                }
                            }
                        }
                        Label {
                            objectName: "library.documentList.empty"
                            visible: root.listModel.showsEmptyState
                            Layout.fillWidth: true
                            Layout.leftMargin: 16
                            Layout.rightMargin: 16
                            topPadding: 24
                            bottomPadding: 24
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                            text: root.listModel.emptyStateText
                            color: root.secondary
                        }
                    }

                    delegate: LibraryDocumentRow {
                        documents: root.listModel
                    }

                    footer: ColumnLayout {
                        width: ListView.view ? ListView.view.width : 0
                        spacing: 0
                        QuillarBusyIndicator {
                            objectName: "library.documentList.loading"
                            visible: root.listModel.showsLoadingRow
                            active: true
                            Layout.alignment: Qt.AlignHCenter
                            Layout.topMargin: 8
                            Layout.bottomMargin: 8
                        }
                        Label {
                            objectName: "library.documentList.trashFooter"
                            visible: root.listModel.showsTrashFooter
                            Layout.fillWidth: true
                            Layout.margins: 16
                            wrapMode: Text.Wrap
                            text: QuillarText.localized("library.org.trash.footer")
                            color: root.secondary
                            font.pixelSize: 11
                        }
                    }
                }
            }
        }
    }
}

// The menu a PDF pane opens over its selection, at the point the pane names. The entries, their order, state and
// actions are the pane's (selectionMenuRows); this shows them as a desktop context menu, inline groups between
// separators and submenus as cascades, and hands a chosen row back to the pane.
import QtQuick
import QtQuick.Controls
import Quillar.Foundation
import Quillar.Settings

Item {
    id: root

    // The pane whose menu this shows: selectionMenuOpen, selectionMenuPoint, selectionMenuRows,
    // triggerSelectionMenuRow(path) and closeSelectionMenu().
    property var pane: null
    readonly property alias menu: menu
    readonly property bool dark: AppAppearanceStore.dark
    readonly property color primary: root.dark ? "#f2f2f7" : "#1c1c1e"
    readonly property color destructive: root.dark ? "#ff453a" : "#d70015"

    function rebuild() {
        while (menu.count > 0) menu.takeItem(0).destroy();
        if (!root.pane || !root.pane.selectionMenuOpen) {
            menu.close();
            return;
        }
        // Menus by depth: a header row opens a submenu that takes the deeper rows after it.
        const menus = [menu];
        for (const row of root.pane.selectionMenuRows) {
            menus.length = row.kind === "separator" ? menus.length : row.depth + 1;
            const into = menus[menus.length - 1];
            if (row.kind === "separator") {
                into.addItem(separatorComponent.createObject(into.contentItem));
            } else if (row.kind === "header") {
                const submenu = submenuComponent.createObject(into.contentItem, { title: row.title });
                into.addMenu(submenu);
                menus.push(submenu);
            } else {
                into.addItem(itemComponent.createObject(into.contentItem, { row: row }));
            }
        }
        const at = root.pane.selectionMenuPoint;
        menu.popup(root, at.x, at.y);
    }

    Connections {
        target: root.pane
        function onSelectionMenuChanged() { root.rebuild(); }
    }

    Component {
        id: itemComponent
        MenuItem {
            id: item
            property var row: ({})
            objectName: "pdfPaneMenu." + (item.row.identifier !== "" ? item.row.identifier : item.row.title)
            text: item.row.title
            enabled: item.row.enabled
            checkable: item.row.on
            checked: item.row.on
            icon.name: item.row.symbol !== "" ? SymbolIcons.name(item.row.symbol) : ""
            icon.color: item.row.destructive ? root.destructive : root.primary
            palette.windowText: item.row.destructive ? root.destructive : root.primary
            onTriggered: root.pane.triggerSelectionMenuRow(item.row.path)
        }
    }
    Component {
        id: separatorComponent
        MenuSeparator {}
    }
    Component {
        id: submenuComponent
        Menu {
            palette: menu.palette
        }
    }

    Menu {
        id: menu
        objectName: "pdfPaneMenu"
        palette.window: root.dark ? "#2c2c2e" : "#ffffff"
        palette.base: root.dark ? "#2c2c2e" : "#ffffff"
        palette.text: root.primary
        palette.windowText: root.primary
        palette.buttonText: root.primary
        palette.highlight: root.dark ? "#0a84ff" : "#007aff"
        palette.highlightedText: "#ffffff"
        // Closed by a click elsewhere or Escape: the pane forgets the menu too.
        onClosed: if (root.pane && root.pane.selectionMenuOpen) root.pane.closeSelectionMenu()
    }
}

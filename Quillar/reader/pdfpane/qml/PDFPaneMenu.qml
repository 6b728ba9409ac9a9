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
                const submenu = submenuComponent.createObject(into.contentItem, {
                    title: row.title,
                    owner: root,
                    objectName: "pdfPaneMenu." + (row.identifier !== "" ? row.identifier : row.title)
                });
                into.addMenu(submenu);
                menus.push(submenu);
            } else {
                into.addItem(itemComponent.createObject(into.contentItem, { row: row, owner: root }));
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
            // This presenter: its pane runs the row, its colours draw it.
            property var owner: null
            objectName: "pdfPaneMenu." + (item.row.identifier !== "" ? item.row.identifier : item.row.title)
            text: item.row.title
            enabled: item.row.enabled
            opacity: item.enabled ? 1 : 0.45
            checkable: item.row.on
            checked: item.row.on
            readonly property bool hasImage: item.row.image !== undefined && item.row.image !== ""
            // The pane runs a command's keys while its menu is open; the first is shown.
            readonly property string shortcutText: item.row.shortcuts && item.row.shortcuts.length > 0
                                                   ? item.row.shortcuts[0] : ""
            // An image (a colour swatch) keeps its own colours; a symbol takes the text's colour.
            icon.source: item.hasImage ? item.row.image : ""
            icon.name: !item.hasImage && item.row.symbol !== "" ? SymbolIcons.name(item.row.symbol) : ""
            icon.width: item.hasImage ? 18 : 16
            icon.height: item.hasImage ? 18 : 16
            icon.color: item.hasImage ? "transparent"
                                      : item.row.destructive ? item.owner.destructive : item.owner.primary
            rightPadding: item.shortcutText !== "" ? shortcutLabel.implicitWidth + 24 : 8
            palette.windowText: item.row.destructive ? item.owner.destructive : item.owner.primary
            onTriggered: item.owner.pane.triggerSelectionMenuRow(item.row.path)

            Text {
                id: shortcutLabel
                objectName: "pdfPaneMenu.shortcut"
                visible: item.shortcutText !== ""
                text: item.shortcutText
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                color: item.owner.primary
                opacity: 0.55
                font.pixelSize: 12
            }
        }
    }
    Component {
        id: separatorComponent
        MenuSeparator {}
    }
    Component {
        id: submenuComponent
        Menu {
            id: submenu
            // This presenter, whose colours the submenu takes.
            property var owner: null
            palette.window: submenu.owner && submenu.owner.dark ? "#2c2c2e" : "#ffffff"
            palette.base: submenu.owner && submenu.owner.dark ? "#2c2c2e" : "#ffffff"
            palette.text: submenu.owner ? submenu.owner.primary : "#1c1c1e"
            palette.windowText: submenu.owner ? submenu.owner.primary : "#1c1c1e"
            palette.buttonText: submenu.owner ? submenu.owner.primary : "#1c1c1e"
            palette.highlight: submenu.owner && submenu.owner.dark ? "#0a84ff" : "#007aff"
            palette.highlightedText: "#ffffff"
        }
    }
    // The item that opens a submenu, in the menu's colours.
    Component {
        id: submenuItemComponent
        MenuItem {
            id: opener
            palette.windowText: opener.menu ? opener.menu.palette.windowText : "#1c1c1e"
            palette.highlightedText: "#ffffff"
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
        delegate: submenuItemComponent
        // Closed by a click elsewhere or Escape: the pane forgets the menu too.
        onClosed: if (root.pane && root.pane.selectionMenuOpen) root.pane.closeSelectionMenu()
    }
}

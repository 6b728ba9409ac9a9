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

    // The key sequences of the open menu's commands, live while it is open.
    property var shortcuts: []

    function rebuild() {
        while (menu.count > 0) menu.takeItem(0).destroy();
        for (const shortcut of root.shortcuts) shortcut.destroy();
        root.shortcuts = [];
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
                const submenu = submenuComponent.createObject(into.contentItem,
                                                              { title: row.title, palette: menu.palette });
                into.addMenu(submenu);
                menus.push(submenu);
            } else {
                into.addItem(itemComponent.createObject(into.contentItem, { row: row, owner: root }));
                if (row.shortcuts && row.shortcuts.length > 0 && row.enabled)
                    root.shortcuts.push(shortcutComponent.createObject(root, { sequences: row.shortcuts, path: row.path }));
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
            checkable: item.row.on
            checked: item.row.on
            readonly property bool hasImage: item.row.image !== undefined && item.row.image !== ""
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
        id: shortcutComponent
        Shortcut {
            property var path: []
            context: Qt.WindowShortcut
            enabled: menu.opened
            onActivated: if (root.pane) root.pane.triggerSelectionMenuRow(path)
        }
    }
    Component {
        id: separatorComponent
        MenuSeparator {}
    }
    Component {
        id: submenuComponent
        Menu {}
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

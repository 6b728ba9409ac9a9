import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation

// One selectable row of the library sidebar: the icon (or a tag's dot) indented by depth, the title and an optional
// subtitle, and the trailing count. A selected row lies on the selection pill, icon and texts in white; a tag row
// keeps its colours.
ItemDelegate {
    id: row

    property string symbol: ""
    property color tint: "#007aff"
    property string title: ""
    property string subtitle: ""
    property int count: -1
    property bool selected: false
    property bool isTag: false
    property real indent: 0
    property color primary: "#1c1c1e"
    property color secondary: "#6c6c70"
    property bool keyboardCurrent: false

    readonly property bool white: row.selected && !row.isTag

    horizontalPadding: 12
    verticalPadding: 6
    Accessible.role: Accessible.Button
    Accessible.selected: row.selected
    background: Item {
        SidebarSelectionPill {
            anchors.fill: parent
            visible: row.selected
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: 2
            radius: 8
            color: "transparent"
            border.width: 2
            border.color: row.tint
            visible: row.keyboardCurrent
        }
    }
    contentItem: RowLayout {
        spacing: 10
        Item {
            Layout.leftMargin: row.indent
            implicitWidth: 22
            implicitHeight: 22
            Button {
                anchors.centerIn: parent
                visible: !row.isTag && row.symbol.length > 0
                display: AbstractButton.IconOnly
                flat: true
                padding: 0
                background: null
                focusPolicy: Qt.NoFocus
                enabled: false
                Accessible.ignored: true
                icon.name: SymbolIcons.name(row.symbol)
                icon.color: row.white ? "white" : row.tint
                icon.width: 18
                icon.height: 18
            }
            Rectangle {
                anchors.centerIn: parent
                visible: row.isTag
                width: 10
                height: 10
                radius: 5
                color: row.tint
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Label {
                Layout.fillWidth: true
                text: row.title
                elide: Text.ElideRight
                color: row.white ? "white" : row.primary
            }
            Label {
                Layout.fillWidth: true
                visible: row.subtitle.length > 0
                text: row.subtitle
                elide: Text.ElideRight
                font.pixelSize: 11
                color: row.white ? Qt.rgba(1, 1, 1, 0.85) : row.secondary
            }
        }
        Label {
            Layout.leftMargin: 8
            visible: row.count >= 0
            text: String(row.count)
            font.pixelSize: 13
            color: row.white ? Qt.rgba(1, 1, 1, 0.9) : row.secondary
        }
    }
}

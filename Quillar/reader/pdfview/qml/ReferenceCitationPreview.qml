// The card of a clicked reference marker: its label, the reference items it resolves to (a line while they load),
// and for each item the buttons that open its library paper or search the library for it.
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Settings
import Quillar.Reader

Item {
    id: root

    property string label: ""
    // {title, detail, documentID} per item, once loaded.
    property var items: []
    property bool loaded: false
    // The pane's callbacks: canOpen, canSearch, open(documentID), search(query).
    property PanePopoverActions actions: null
    readonly property bool dark: AppAppearanceStore.dark
    readonly property color primary: root.dark ? "#f2f2f7" : "#1c1c1e"
    readonly property color secondary: root.dark ? "#aeaeb2" : "#6c6c70"

    objectName: "referenceCitationPreview"
    implicitWidth: 320
    implicitHeight: 260

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 8

        Label {
            objectName: "referenceCitationPreview.label"
            Layout.fillWidth: true
            text: root.label
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: root.primary
            elide: Text.ElideRight
        }
        Label {
            objectName: "referenceCitationPreview.loading"
            visible: !root.loaded
            text: QuillarText.localized("reader.citation.loading")
            font.pixelSize: 12
            color: root.secondary
        }
        ListView {
            objectName: "referenceCitationPreview.items"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 10
            model: root.items
            delegate: ColumnLayout {
                id: entry
                required property var modelData
                width: ListView.view.width
                spacing: 4

                Label {
                    Layout.fillWidth: true
                    text: entry.modelData.title
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: root.primary
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    visible: entry.modelData.detail !== ""
                    text: entry.modelData.detail
                    font.pixelSize: 11
                    color: root.secondary
                    elide: Text.ElideRight
                }
                RowLayout {
                    spacing: 8
                    Button {
                        objectName: "referenceCitationPreview.open"
                        visible: root.actions !== null && root.actions.canOpen && entry.modelData.documentID !== ""
                        text: QuillarText.localized("reader.citation.open")
                        font.pixelSize: 12
                        onClicked: root.actions.open(entry.modelData.documentID)
                    }
                    Button {
                        objectName: "referenceCitationPreview.search"
                        visible: root.actions !== null && root.actions.canSearch
                        text: QuillarText.localized("reader.citation.search")
                        icon.name: SymbolIcons.name("magnifyingglass")
                        font.pixelSize: 12
                        onClicked: root.actions.search(entry.modelData.title)
                    }
                }
            }
        }
    }
}

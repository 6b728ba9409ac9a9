import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Library
import Quillar.Settings

// The row's own id is read inside its swipe component; qmllint 6.4 does not follow ids across a component
// boundary, though the engine does. Its list model is a QAbstractItemModel, whose type description Qt 6.4 on Debian
// does not install (QtQml.Models), so the linter resolves none of the model's members; the engine does.
// qmllint disable unqualified import type property

// One document row: the star, the selection mark while selecting, the icon with its reading dot, the title and the
// meta line (first authors · year · citations · where the PDF is · how far it is read), and the trailing
// accessory. Everything it shows is a role of the list model; a click opens the paper or, while selecting, toggles
// it. The frequent actions sit behind a swipe to the left; the full set is the list's context menu.
SwipeDelegate {
    id: row

    required property LibraryDocumentListModel documents
    required property int index
    required property string documentId
    required property string title
    required property bool titleSemibold
    required property bool titleSecondary
    required property string authorsText
    required property string yearText
    required property string citationText
    required property string iconSymbol
    required property string dotColour
    required property bool showsStar
    required property bool starred
    required property bool starEnabled
    required property string starSymbol
    required property string starLabel
    required property bool showsSelectionMark
    required property string selectionSymbol
    required property bool isSelected
    required property string storageText
    required property string storageSymbol
    required property string storageColour
    required property string readingBadgeText
    required property string percentText
    required property bool showsProgressBar
    required property int percent
    required property string readingColour
    required property bool mainEnabled
    required property string accessory
    required property string accessorySymbol
    required property string accessibilityLabel
    required property string accessibilityHint

    readonly property bool dark: AppAppearanceStore.dark
    readonly property color primary: row.dark ? "#f2f2f7" : "#1c1c1e"
    readonly property color secondary: row.dark ? "#98989f" : "#6c6c70"
    readonly property color tertiary: row.dark ? "#636366" : "#aeaeb2"
    readonly property color accent: row.dark ? "#0a84ff" : "#007aff"
    readonly property color orange: row.dark ? "#ff9f0a" : "#ff9500"
    readonly property color green: row.dark ? "#30d158" : "#34c759"
    readonly property color yellow: row.dark ? "#ffd60a" : "#ffcc00"
    property var swipeEntries: []


    function namedColour(name) {
        return name === "green" ? row.green : name === "orange" ? row.orange
             : name === "accent" ? row.accent : row.secondary;
    }
    function tintColour(name) {
        return name === "blue" ? row.accent : name === "orange" ? row.orange
             : name === "indigo" ? (row.dark ? "#5e5ce6" : "#5856d6") : "#ff3b30";
    }

    objectName: "library.row." + row.documentId
    width: ListView.view ? ListView.view.width : implicitWidth
    topPadding: 4
    bottomPadding: 4
    leftPadding: 12
    rightPadding: 12
    focusPolicy: Qt.NoFocus
    highlighted: ListView.isCurrentItem
    palette.window: row.dark ? "#1c1c1e" : "#ffffff"
    palette.base: row.dark ? "#1c1c1e" : "#ffffff"
    palette.button: row.dark ? "#1c1c1e" : "#ffffff"
    palette.text: row.primary
    palette.windowText: row.primary
    palette.buttonText: row.primary
    palette.highlight: Qt.rgba(row.accent.r, row.accent.g, row.accent.b, 0.18)
    palette.highlightedText: row.primary
    Accessible.name: row.accessibilityLabel
    Accessible.description: row.accessibilityHint
    Accessible.selected: row.showsSelectionMark && row.isSelected
    // Swiping is for the rows of a library paper outside selection; rows without actions stay put.
    swipe.enabled: row.swipeEntries.length > 0
    swipe.right: Row {
        anchors.right: parent.right
        height: parent.height
        Repeater {
            model: row.swipeEntries
            delegate: AbstractButton {
                id: swipeButton
                required property var modelData
                objectName: "library.row.swipe." + swipeButton.modelData.id
                width: 84
                height: row.height
                text: swipeButton.modelData.title
                Accessible.name: swipeButton.modelData.title
                background: Rectangle { color: row.tintColour(swipeButton.modelData.tint) }
                contentItem: ColumnLayout {
                    spacing: 2
                    IconImage {
                        Layout.alignment: Qt.AlignHCenter
                        name: SymbolIcons.name(swipeButton.modelData.symbol)
                        sourceSize.width: 18
                        sourceSize.height: 18
                        color: "white"
                    }
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: swipeButton.modelData.title
                        color: "white"
                        font.pixelSize: 11
                        elide: Text.ElideRight
                    }
                }
                onClicked: {
                    row.swipe.close();
                    row.documents.performAction(row.index, swipeButton.modelData.id);
                }
            }
        }
    }
    Component.onCompleted: {
        if (!row.documents) return;
        row.swipeEntries = row.documents.swipeActions(row.index);
        // A row appears when it is made: the list keeps no rows outside the view.
        row.documents.rowAppeared(row.index);
    }
    onClicked: if (row.mainEnabled) row.documents.rowTapped(row.index)


    contentItem: RowLayout {
        spacing: 10
        opacity: row.mainEnabled || row.showsSelectionMark ? 1 : 0.6

        ToolButton {
            objectName: "library.row.star." + row.documentId
            visible: row.showsStar
            enabled: row.starEnabled
            focusPolicy: Qt.NoFocus
            Layout.preferredWidth: 24
            Layout.preferredHeight: 28
            padding: 0
            icon.name: SymbolIcons.name(row.starSymbol)
            icon.color: row.starred ? row.yellow : Qt.rgba(row.secondary.r, row.secondary.g, row.secondary.b, 0.45)
            icon.width: 16
            icon.height: 16
            display: AbstractButton.IconOnly
            background: null
            Accessible.name: row.starLabel
            onClicked: row.documents.toggleStar(row.index)
        }
        IconImage {
            objectName: "library.row.selectionMark." + row.documentId
            visible: row.showsSelectionMark
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            name: SymbolIcons.name(row.selectionSymbol)
            sourceSize.width: 22
            sourceSize.height: 22
            color: row.isSelected ? row.accent : Qt.rgba(row.secondary.r, row.secondary.g, row.secondary.b, 0.55)
            Accessible.ignored: true
        }
        Item {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            IconImage {
                anchors.centerIn: parent
                name: SymbolIcons.name(row.iconSymbol)
                sourceSize.width: 26
                sourceSize.height: 26
                color: row.iconSymbol === "doc" ? row.secondary : row.accent
            }
            Rectangle {
                objectName: "library.row.dot." + row.documentId
                visible: row.dotColour.length > 0
                width: 8
                height: 8
                radius: 4
                x: parent.width - 4
                y: -2
                color: row.namedColour(row.dotColour)
                Accessible.ignored: true
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            Label {
                objectName: "library.row.title." + row.documentId
                Layout.fillWidth: true
                text: row.title
                font.weight: row.titleSemibold ? Font.DemiBold : Font.Normal
                color: row.titleSecondary ? row.secondary : row.primary
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            RowLayout {
                spacing: 6
                Layout.fillWidth: true
                // The authors yield their width in a narrow column (a label that does not fill keeps its whole
                // width in a layout), so that the meta line stays inside the row.
                Label {
                    visible: row.authorsText.length > 0
                    text: row.authorsText
                    color: row.secondary
                    font.pixelSize: 11
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    Layout.preferredWidth: Math.ceil(implicitWidth)
                    Layout.maximumWidth: Math.min(220, Math.ceil(implicitWidth))
                }
                Label { visible: row.yearText.length > 0; text: "·"; color: row.secondary; font.pixelSize: 11 }
                Label { visible: row.yearText.length > 0; text: row.yearText; color: row.secondary; font.pixelSize: 11 }
                Label { visible: row.citationText.length > 0; text: "·"; color: row.secondary; font.pixelSize: 11 }
                RowLayout {
                    visible: row.citationText.length > 0
                    spacing: 2
                    Label { text: row.citationText; color: row.secondary; font.pixelSize: 11 }
                    IconImage {
                        name: SymbolIcons.name("quote.bubble")
                        sourceSize.width: 11
                        sourceSize.height: 11
                        color: row.secondary
                    }
                }
                Label { text: "·"; color: row.secondary; font.pixelSize: 11 }
                RowLayout {
                    objectName: "library.row.storage." + row.documentId
                    spacing: 3
                    IconImage {
                        visible: row.storageSymbol.length > 0
                        name: SymbolIcons.name(row.storageSymbol)
                        sourceSize.width: 11
                        sourceSize.height: 11
                        color: row.namedColour(row.storageColour)
                    }
                    Label { text: row.storageText; color: row.namedColour(row.storageColour); font.pixelSize: 11 }
                }
                Label { text: "·"; color: row.secondary; font.pixelSize: 11 }
                RowLayout {
                    objectName: "library.row.reading." + row.documentId
                    spacing: 5
                    Label {
                        visible: row.readingBadgeText.length > 0
                        text: row.readingBadgeText
                        color: row.namedColour(row.readingColour)
                        font.pixelSize: 11
                    }
                    Label {
                        visible: row.readingBadgeText.length > 0 && row.percentText.length > 0
                        text: "·"
                        color: row.namedColour(row.readingColour)
                        font.pixelSize: 11
                    }
                    Label {
                        visible: row.percentText.length > 0
                        text: row.percentText
                        color: row.namedColour(row.readingColour)
                        font.pixelSize: 11
                    }
                    Rectangle {
                        objectName: "library.row.progress." + row.documentId
                        visible: row.showsProgressBar
                        Layout.preferredWidth: 30
                        Layout.preferredHeight: 3
                        radius: 1.5
                        color: Qt.rgba(row.secondary.r, row.secondary.g, row.secondary.b, 0.25)
                        Accessible.ignored: true
                        Rectangle {
                            width: parent.width * Math.max(0, Math.min(100, row.percent)) / 100
                            height: parent.height
                            radius: parent.radius
                            color: row.namedColour(row.readingColour)
                        }
                    }
                }
                Item { Layout.fillWidth: true }
            }
        }
        QuillarBusyIndicator {
            visible: row.accessory === "spinner"
            active: true
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
        }
        IconImage {
            objectName: "library.row.accessory." + row.documentId
            visible: row.accessorySymbol.length > 0
            name: SymbolIcons.name(row.accessorySymbol)
            sourceSize.width: 12
            sourceSize.height: 12
            color: row.tertiary
            Accessible.name: row.accessory === "queued" ? QuillarText.localized("library.badge.queued") : ""
        }
    }
}

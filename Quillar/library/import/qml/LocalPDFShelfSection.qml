import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Library
import Quillar.Settings

// qmllint disable unqualified

// The section of local PDFs in the library's document list: a header with the number of matching entries, a row
// per entry (three while collapsed when four or more match, with the show-all / show-fewer button), or, on an
// empty shelf, the invitation to open a PDF. It shows nothing when the section model says so.
ColumnLayout {
    id: root

    // The library screen whose search text and sign-in the section follows and through which rows open.
    property LibraryScreenModel screen: null
    property LocalPDFShelfSectionModel section: LocalPDFShelfSectionModel { screen: root.screen }
    readonly property bool dark: AppAppearanceStore.dark
    readonly property color secondary: root.dark ? "#98989f" : "#6c6c70"
    readonly property color tertiary: root.dark ? "#5b5b60" : "#aeaeb2"
    readonly property color blue: root.dark ? "#0a84ff" : "#007aff"

    objectName: "localPDFShelf.section"
    visible: root.section.showsSection
    spacing: 0

    RowLayout {
        objectName: "localPDFShelf.header"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 8
        Layout.bottomMargin: 4
        spacing: 6
        Label {
            text: QuillarText.localized("local_pdf.section.title")
            font.pixelSize: 12
            font.capitalization: Font.AllUppercase
            color: root.secondary
        }
        Label {
            objectName: "localPDFShelf.count"
            visible: root.section.matchCount > 0
            text: root.section.countText
            font.pixelSize: 12
            font.family: "monospace"
            color: root.secondary
        }
        Item { Layout.fillWidth: true }
    }

    // An empty shelf invites to open a PDF.
    RowLayout {
        objectName: "localPDFShelf.empty"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 4
        Layout.bottomMargin: 4
        visible: root.section.showsEmptyRow
        spacing: 12
        Label {
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            font.pixelSize: 13
            color: root.secondary
            text: QuillarText.localized("local_pdf.section.empty")
        }
        Item { Layout.minimumWidth: 8 }
        Button {
            objectName: "localPDFShelf.openPicker"
            text: QuillarText.localized("local_pdf.open")
            // The same button as the sidebar's "Open Local PDF…".
            topPadding: 12
            bottomPadding: 12
            font.weight: Font.DemiBold
            onClicked: root.section.openPicker()
        }
    }

    // The Repeater sits in a positioner of its own (see LibraryToolbar).
    Column {
        Layout.fillWidth: true
        Repeater {
            objectName: "localPDFShelf.rows"
            model: root.section.rows
            delegate: ItemDelegate {
                id: row
                required property var modelData
                objectName: "localPDFShelf.row"
                width: parent ? parent.width : 0
                topPadding: 4
                bottomPadding: 4
                leftPadding: 16
                rightPadding: 16
                Accessible.name: row.modelData.title
                onClicked: root.section.open(row.modelData.fileId)
                contentItem: RowLayout {
                    spacing: 12
                    Button {
                        Layout.preferredWidth: 32
                        display: AbstractButton.IconOnly
                        flat: true
                        padding: 0
                        background: null
                        focusPolicy: Qt.NoFocus
                        hoverEnabled: false
                        Accessible.ignored: true
                        icon.name: SymbolIcons.name("doc.fill")
                        icon.width: 22
                        icon.height: 22
                        icon.color: root.blue
                        onClicked: root.section.open(row.modelData.fileId)
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 3
                        Label {
                            objectName: "localPDFShelf.row.title"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            maximumLineCount: 2
                            wrapMode: Text.WordWrap
                            elide: Text.ElideRight
                            font.pixelSize: 15
                            text: row.modelData.title
                        }
                        Label {
                            objectName: "localPDFShelf.row.date"
                            font.pixelSize: 11
                            color: root.secondary
                            text: row.modelData.date
                        }
                    }
                    Button {
                        display: AbstractButton.IconOnly
                        flat: true
                        padding: 0
                        background: null
                        focusPolicy: Qt.NoFocus
                        hoverEnabled: false
                        Accessible.ignored: true
                        icon.name: SymbolIcons.name("chevron.forward")
                        icon.width: 12
                        icon.height: 12
                        icon.color: root.tertiary
                        onClicked: root.section.open(row.modelData.fileId)
                    }
                }
            }
        }
    }

    Button {
        objectName: "localPDFShelf.toggle"
        Layout.leftMargin: 8
        visible: root.section.showsToggle
        flat: true
        text: root.section.toggleText
        font.pixelSize: 13
        font.weight: Font.Medium
        palette.buttonText: root.blue
        onClicked: root.section.toggleExpanded()
    }
    // Room left below the section stays below it.
    Item { Layout.fillHeight: true }
}

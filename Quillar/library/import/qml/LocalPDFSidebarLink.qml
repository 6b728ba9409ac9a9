import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Library
import Quillar.Settings

// The sidebar's way to the local PDFs in a compact window: their number and a chevron; nothing while the shelf is
// empty.
ItemDelegate {
    id: root

    property LocalPDFShelf shelf: null
    readonly property int count: root.shelf ? root.shelf.entries.length : 0
    readonly property bool dark: AppAppearanceStore.dark
    readonly property color secondary: root.dark ? "#98989f" : "#6c6c70"
    readonly property color tertiary: root.dark ? "#5b5b60" : "#aeaeb2"
    readonly property color blue: root.dark ? "#0a84ff" : "#007aff"

    signal openRequested()

    objectName: "localPDFSidebar.link"
    visible: root.count > 0
    Accessible.name: QuillarText.localized("local_pdf.section.title")
    onClicked: root.openRequested()

    contentItem: RowLayout {
        spacing: 10
        Button {
            Layout.preferredWidth: 22
            display: AbstractButton.IconOnly
            flat: true
            padding: 0
            background: null
            focusPolicy: Qt.NoFocus
            hoverEnabled: false
            Accessible.ignored: true
            icon.name: SymbolIcons.name("doc.on.doc")
            icon.width: 18
            icon.height: 18
            icon.color: root.blue
            onClicked: root.openRequested()
        }
        Label {
            maximumLineCount: 1
            elide: Text.ElideRight
            text: QuillarText.localized("local_pdf.section.title")
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
        Label {
            objectName: "localPDFSidebar.link.count"
            font.pixelSize: 13
            font.family: "monospace"
            color: root.secondary
            text: Number(root.count).toLocaleString(Qt.locale(), "f", 0)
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
            onClicked: root.openRequested()
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Library
import Quillar.Settings

// The signed-out sidebar's block for local PDFs: the button that opens them, a line on what they are, and in a
// compact window the link to the shelf in the documents list.
ColumnLayout {
    id: root

    property LibraryScreenModel screen: null
    property LocalPDFShelf shelf: null
    readonly property bool dark: AppAppearanceStore.dark
    readonly property color secondary: root.dark ? "#98989f" : "#6c6c70"

    objectName: "localPDFSidebar.block"
    spacing: 8

    Button {
        objectName: "localPDFSidebar.open"
        Layout.fillWidth: true
        topPadding: 12
        bottomPadding: 12
        text: QuillarText.localized("local_pdf.open")
        // The same button as the shelf's "Open Local PDF…" (and the sidebar's sample paper button).
        font.weight: Font.DemiBold
        onClicked: if (root.screen) root.screen.openLocalPDFPicker()
    }
    Label {
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        font.pixelSize: 12
        color: root.secondary
        text: QuillarText.localized("local_pdf.open.footer")
    }
    LocalPDFSidebarLink {
        objectName: "localPDFSidebar.block.link"
        Layout.fillWidth: true
        shelf: root.shelf
        visible: root.screen !== null && root.screen.isCompact && count > 0
        onOpenRequested: if (root.screen) root.screen.showDocumentsList()
    }
}

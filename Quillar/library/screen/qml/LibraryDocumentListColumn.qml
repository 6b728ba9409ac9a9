import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Annotations
import Quillar.App
import Quillar.Library

// The view's own ids are read inside its components; qmllint 6.4 does not follow ids across a component boundary,
// though the engine does.
// qmllint disable unqualified

// The library's documents column: the toolbar with the library search field, the column's title, the banners above
// the documents, the local-PDF shelf, then the documents section; pulling the list down past its top refreshes the
// catalogue. Slots of banners whose owners are not built yet take no room.
Page {
    id: root

    // The window's one screen model: a model of its own would bring a second library model and its workers.
    required property LibraryScreenModel screen
    // The documents section (its rows); until one is given, the visible documents' titles.
    property Component documentsSection: titlesSection
    // The local-PDF shelf section, above the documents while the screen shows the shelf.
    property Component localPDFShelfSection: shelfSection

    objectName: "library.documents"

    LibraryDocumentListColumnModel {
        id: column
        screen: root.screen
    }

    header: LibraryToolbar {
        screen: root.screen
        onSearchSubmitted: column.submitSearch()
    }
    // The bar appears at once; ending selection fades it out (ease in and out, 0.2 s).
    footer: LibraryBulkBar {
        id: bulkBar
        screen: root.screen
        visible: root.screen.showsBulkBar || bulkBarFade.running
        enabled: root.screen.showsBulkBar
    }
    NumberAnimation {
        id: bulkBarFade
        objectName: "library.bulkBarFade"
        target: bulkBar
        property: "opacity"
        from: 1
        to: 0
        duration: 200
        easing.type: Easing.InOutQuad
    }
    Connections {
        target: root.screen
        function onShowsBulkBarChanged() {
            if (root.screen.showsBulkBar) {
                bulkBarFade.stop()
                bulkBar.opacity = 1
            } else {
                bulkBarFade.restart()
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Label {
            objectName: "library.listTitle"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            Layout.bottomMargin: 4
            text: column.title
            font.bold: true
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
        }
        QuillarBusyIndicator {
            objectName: "library.pullRefresh"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredHeight: column.isRefreshing ? 32 : 0
            visible: column.isRefreshing
            active: column.isRefreshing
        }

        // ---- banners, in their order; empty slots belong to parts not built yet
        StrandedAnnotationBanner {
            objectName: "library.banner.strandedAnnotations"
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            onExportRequested: root.screen.showArchiveExport = true
        }
        DataProtectionBanner {
            objectName: "library.banner.dataProtection"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
        }
        Item {
            objectName: "library.banner.cloudKitRestore"
            Layout.fillWidth: true
        }
        Item {
            objectName: "library.banner.cloudKitCloseBackup"
            Layout.fillWidth: true
        }
        CatalogSyncBanner {
            objectName: "library.banner.catalogSync"
            Layout.fillWidth: true
            visible: column.showsScopeBanners && column.catalogSyncProgress !== null
                     && column.catalogSyncProgress.isActive
            progress: column.catalogSyncProgress
        }
        Item {
            objectName: "library.banner.webDAVLibrary"
            Layout.fillWidth: true
            visible: column.showsScopeBanners
        }
        Item {
            objectName: "library.banner.bulkDownload"
            Layout.fillWidth: true
            visible: column.showsScopeBanners
        }
        Loader {
            id: shelf
            objectName: "library.localPDFShelf"
            Layout.fillWidth: true
            // A section with nothing to show takes no room.
            Layout.preferredHeight: shelf.item && (shelf.item as Item).visible ? shelf.implicitHeight : 0
            active: root.localPDFShelfSection !== null && root.screen.showsLocalPDFShelf
            sourceComponent: root.localPDFShelfSection
        }

        Loader {
            id: documents
            objectName: "library.documentsSection"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: root.documentsSection
        }
    }

    // Pull to refresh: the documents section tells how far its rows are pulled.
    Connections {
        target: documents.item as LibraryDocumentList
        function onVerticalOvershootChanged() {
            column.noteListOvershoot((documents.item as LibraryDocumentList).verticalOvershoot)
        }
    }

    Component {
        id: shelfSection
        LocalPDFShelfSection {
            screen: root.screen
        }
    }

    Component {
        id: titlesSection
        ListView {
            id: list
            objectName: "library.documentsList"
            clip: true
            boundsBehavior: Flickable.DragOverBounds
            onVerticalOvershootChanged: column.noteListOvershoot(list.verticalOvershoot)
            model: root.screen.visibleTitles()
            Connections {
                target: root.screen
                function onVisibleTitlesChanged() { list.model = root.screen.visibleTitles() }
            }
            delegate: ItemDelegate {
                id: row
                required property string modelData
                width: ListView.view.width
                text: row.modelData
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Library

// The view's own ids are read inside its components and delegates; qmllint 6.4 does not follow ids across a
// component boundary, though the engine does.
// qmllint disable unqualified

// The library window: in a regular window the sidebar beside the documents column, in a compact one (below 600
// points) one column over the same navigation path; the reader when a paper is open; the covers of the screen's
// state; the file importer.
Item {
    id: root

    property LibraryScreenModel screen: LibraryScreenModel {}
    // Whether appearing starts the screen's start-up and hint tasks (the catalogue, the session, handed-over files,
    // the launch hints). The window's screen does; views tested on their own leave them off, so that nothing they
    // start reaches the network or the user's files.
    property bool runsStartUpTasks: false

    // The window's phase for the screen's scene handler: a hidden or minimised window is in the background, a
    // shown one active while it has the focus.
    readonly property bool windowShown: root.Window.visibility !== Window.Hidden
                                        && root.Window.visibility !== Window.Minimized
    readonly property bool applicationActive: root.Window.active

    objectName: "library.screen"
    onWidthChanged: if (width > 0) root.screen.setWindowWidth(width)
    onWindowShownChanged: root.screen.noteWindowPhase(root.applicationActive, root.windowShown)
    onApplicationActiveChanged: root.screen.noteWindowPhase(root.applicationActive, root.windowShown)
    Component.onCompleted: {
        if (width > 0) root.screen.setWindowWidth(width)
        root.screen.noteWindowPhase(root.applicationActive, root.windowShown)
        root.screen.handleAppear()
        if (root.runsStartUpTasks) root.screen.startAppearanceTasks()
    }

    Keys.onEscapePressed: root.screen.closeTopCover()

    // The library's keyboard commands, alive as long as the screen.
    LibraryKeyCommandHost {
        screen: root.screen
    }

    // ---- columns
    Component {
        id: sidebarColumn
        LibrarySidebar {
            screen: root.screen
        }
    }
    Component {
        id: documentsColumn
        LibraryDocumentListColumn {
            screen: root.screen
            documentsSection: documentRows
        }
    }
    Component {
        id: documentRows
        LibraryDocumentList {
            objectName: "library.documentsList"
            screen: root.screen
        }
    }
    Component {
        id: readerStandIn
        Page {
            objectName: "library.reader"
            // The workspace for the route just pushed is on screen: the route is a real one, not a phantom.
            Component.onCompleted: root.screen.readerWorkspaceAppeared()
            header: ToolBar {
                RowLayout {
                    anchors.fill: parent
                    ToolButton {
                        objectName: "library.reader.back"
                        text: QuillarText.localized("common.back")
                        onClicked: root.screen.popRoute()
                    }
                    Item { Layout.fillWidth: true }
                }
            }
            ListView {
                anchors.fill: parent
                model: root.screen.openPaperTitles()
                delegate: ItemDelegate {
                    id: row
                    required property string modelData
                    objectName: "library.reader.paper"
                    width: ListView.view.width
                    text: row.modelData
                }
            }
        }
    }

    Loader {
        objectName: "library.layout"
        anchors.fill: parent
        sourceComponent: root.screen.isCompact ? compactLayout : regularLayout
    }
    Component {
        id: compactLayout
        Loader {
            sourceComponent: root.screen.showsReader ? readerStandIn
                             : (root.screen.showsDocumentsRoute ? documentsColumn : sidebarColumn)
        }
    }
    Component {
        id: regularLayout
        SplitView {
            objectName: "library.split"
            orientation: Qt.Horizontal
            Loader {
                SplitView.preferredWidth: 260
                SplitView.minimumWidth: 200
                visible: root.screen.columnVisibility !== 2
                sourceComponent: sidebarColumn
            }
            Loader {
                SplitView.fillWidth: true
                // Room for the toolbar's controls and a search field; the sidebar yields first.
                SplitView.minimumWidth: 380
                sourceComponent: root.screen.showsReader ? readerStandIn : documentsColumn
            }
        }
    }

    // PDFs dragged onto the library (from a file manager as a list of file URLs) open locally; the screen's model
    // turns the target off while a route below the documents is shown.
    LocalPDFDropTarget {
        anchors.fill: parent
        model: root.screen.localPDFDropTarget
    }

    // ---- the upload and bulk progress card over the content
    LibraryProgressOverlay {
        anchors.fill: parent
        screen: root.screen
    }

    // ---- covers of parts not built yet, and the theme share sheet
    // ---- the covers of the screen's state, in the order of its table
    QuillarFormSheetCover {
        objectName: "library.accountCover"
        anchors.fill: parent
        presented: root.screen.showAccount
        onDismissed: root.screen.showAccount = false
        sheet: Component {
            LibraryAccountSheet {
                model: LibraryAccountSheetModel {
                    signInNotice: root.screen.accountSignInNotice
                    onSignInRequested: root.screen.requestSignInFromAccountSheet()
                    onAddAccountRequested: root.screen.requestAddAccountFromAccountSheet()
                }
            }
        }
    }

    // ---- covers of parts not built yet: one placeholder, laid out like the alerts
    LibraryDialog {
        id: unavailableCover
        objectName: "library.unavailableCover"
        title: root.screen.unavailableCoverTitle
        // Opened and closed by the screen's state (a binding on `visible` would not survive Escape).
        readonly property bool wanted: root.screen.unavailableCoverTitle.length > 0
        onWantedChanged: unavailableCover.wanted ? unavailableCover.open() : unavailableCover.close()
        Component.onCompleted: if (unavailableCover.wanted) unavailableCover.open()
        onClosed: if (root.screen.unavailableCoverTitle.length > 0) root.screen.closeTopCover()
        Label {
            objectName: "library.unavailableCover.message"
            width: unavailableCover.availableWidth
            wrapMode: Text.Wrap
            text: QuillarText.localized("library.cover.not_available")
        }
        footer: Item {
            implicitHeight: closeUnavailable.implicitHeight + 20
            Button {
                id: closeUnavailable
                objectName: "library.unavailableCover.close"
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.top: parent.top
                text: QuillarText.localized("common.close")
                onClicked: root.screen.closeTopCover()
            }
        }
    }
    QuillarFormSheetCover {
        objectName: "library.addToCollectionCover"
        anchors.fill: parent
        presented: root.screen.hasAddToCollectionDoc
        onDismissed: root.screen.clearAddToCollectionDoc()
        sheet: Component {
            LibraryAddToCollectionSheet {
                picker: root.screen.makeAddToCollectionPicker(false)
            }
        }
    }
    QuillarFormSheetCover {
        objectName: "library.addSelectedToCollectionCover"
        anchors.fill: parent
        presented: root.screen.showAddSelectedToCollection
        onDismissed: root.screen.showAddSelectedToCollection = false
        sheet: Component {
            LibraryAddToCollectionSheet {
                picker: root.screen.makeAddToCollectionPicker(true)
            }
        }
    }
    QuillarFormSheetCover {
        objectName: "library.syncDetailsCover"
        anchors.fill: parent
        presented: root.screen.showSyncDetails
        onDismissed: root.screen.showSyncDetails = false
        sheet: Component {
            LibrarySyncDetailsSheet {
                details: root.screen.makeSyncDetails()
            }
        }
    }
    // ---- the WebDAV set-up, over the covers of the table. Setting up the server belongs to file sync, not built
    // yet: the sheet says why it was asked for. However it closes, the screen runs the set-up's follow-up.
    QuillarFormSheetCover {
        objectName: "library.webDAVSetupCover"
        anchors.fill: parent
        presented: root.screen.hasWebDAVSetup
        onDismissed: root.screen.webDAVSetupDismissed()
        sheet: Component {
            ColumnLayout {
                id: webDAVSetupSheet
                signal dismissRequested()
                objectName: "library.webDAVSetupSheet"
                spacing: 12
                Label {
                    Layout.fillWidth: true
                    Layout.margins: 20
                    Layout.bottomMargin: 0
                    text: QuillarText.localized("webdav.setup.title")
                    font.bold: true
                    font.pointSize: 15
                }
                Label {
                    objectName: "library.webDAVSetup.reason"
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    wrapMode: Text.Wrap
                    text: root.screen.webDAVSetupReasonText
                }
                Label {
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    wrapMode: Text.Wrap
                    opacity: 0.7
                    text: QuillarText.localized("library.cover.not_available")
                }
                Item { Layout.fillHeight: true }
                Button {
                    objectName: "library.webDAVSetup.close"
                    Layout.alignment: Qt.AlignRight
                    Layout.margins: 20
                    text: QuillarText.localized("common.close")
                    onClicked: webDAVSetupSheet.dismissRequested()
                }
            }
        }
    }

    // ---- the copy notice at the bottom edge, then the alerts and confirmations
    CopyNoticeOverlay {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
    LibraryAlertHost {
        anchors.fill: parent
        screen: root.screen
    }

    // ---- the add confirmation: answered only by its own buttons, so a watch-folder PDF never stays half taken
    AddPDFConfirmSheet {
        id: addConfirmSheet
        objectName: "library.addConfirm"
        model: root.screen.addConfirmSheet
        closePolicy: Popup.NoAutoClose
    }
    Connections {
        target: root.screen
        function onAddConfirmSheetChanged() {
            if (root.screen.addConfirmSheet) addConfirmSheet.open()
            else addConfirmSheet.close()
        }
    }

    // ---- the file importer
    LibraryFileImporter {
        screen: root.screen
    }
}

import QtQuick
import QtQuick.Dialogs
import Quillar.Library

// The screen's file importer: a file dialog for PDFs, or a folder dialog. Without a desktop portal the dialogs are
// Qt Quick's own, which need the folder-list module; where it cannot be loaded the dialogs are never called upon
// (Qt would crash inside them) and the screen tells the user instead.
Item {
    id: root

    required property LibraryScreenModel screen

    // The module the dialogs' own implementation needs.
    property string dialogsModule: "Qt.labs.folderlistmodel"
    // Whether that module loads here; checked once.
    readonly property bool dialogsLoad: {
        try {
            Qt.createQmlObject("import QtQml\nimport " + root.dialogsModule + "\nQtObject {}", root, "importerCheck")
                .destroy()
            return true
        } catch (error) {
            return false
        }
    }

    objectName: "library.importerHost"

    Connections {
        target: root.screen
        function onShowImporterChanged() {
            if (root.screen.showImporter && !root.dialogsLoad) root.screen.importerUnavailable()
        }
    }

    FileDialog {
        objectName: "library.importer"
        visible: root.dialogsLoad && root.screen.showImporter && !root.screen.importerPicksFolder
        fileMode: root.screen.importerAllowsSeveral ? FileDialog.OpenFiles : FileDialog.OpenFile
        nameFilters: ["PDF (*.pdf)"]
        onAccepted: root.screen.importerFinished(selectedFiles)
        onRejected: root.screen.importerCancelled()
    }
    FolderDialog {
        objectName: "library.folderImporter"
        visible: root.dialogsLoad && root.screen.showImporter && root.screen.importerPicksFolder
        onAccepted: root.screen.importerFinished([selectedFolder])
        onRejected: root.screen.importerCancelled()
    }
}

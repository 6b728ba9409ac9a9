import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Quillar.Foundation

// The share card for files: save a copy, show in the file manager, open with the default application.
// In a QuillarFormSheetCover (item form) it shares the presented item, a list of file URLs, and closes when done.
Pane {
    id: root
    objectName: "share.sheet"

    property alias items: share.items
    property var presentedItem
    readonly property alias model: share

    signal completed()
    signal dismissRequested()

    onPresentedItemChanged: {
        if (Array.isArray(root.presentedItem))
            share.items = root.presentedItem;
    }

    // The card draws the surface (with its rounded corners).
    background: Item {}
    implicitWidth: share.preferredWidth
    implicitHeight: share.preferredHeight

    ActivityShareSheetModel {
        id: share
        windowSize: Qt.size(root.Window.width, root.Window.height)
        onCompleted: {
            root.completed();
            root.dismissRequested();
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 12

        Label {
            text: QuillarText.localized("share.title")
            font.pixelSize: 20
            font.bold: true
        }

        // The Repeater sits in a positioner of its own: a layout still holding a delegate the Repeater has just
        // replaced reads the freed item as it rearranges (Qt 6.4).
        Column {
            Layout.fillWidth: true
            Repeater {
                model: share.itemNames
                delegate: Label {
                    required property string modelData
                    text: modelData
                    elide: Text.ElideMiddle
                    width: parent ? parent.width : 0
                }
            }
        }

        Button {
            objectName: "share.saveCopy"
            text: QuillarText.localized("share.save_copy")
            onClicked: folderDialog.open()
        }

        Button {
            objectName: "share.showInFileManager"
            text: QuillarText.localized("share.show_in_file_manager")
            onClicked: share.showInFileManager()
        }

        Button {
            objectName: "share.openWithDefault"
            text: QuillarText.localized("share.open_with_default")
            onClicked: share.openWithDefaultApplication()
        }

        Label {
            text: share.status
            visible: text.length > 0
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }

        Item {
            Layout.fillHeight: true
        }

        Button {
            objectName: "share.done"
            text: QuillarText.localized("common.done")
            Layout.alignment: Qt.AlignRight
            onClicked: share.finish()
        }
    }

    FolderDialog {
        id: folderDialog
        onAccepted: share.saveCopies(selectedFolder)
    }
}

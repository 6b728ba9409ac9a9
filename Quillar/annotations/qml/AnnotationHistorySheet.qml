import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Annotations
import Quillar.Foundation

// The history of a paper, shown modally by the reader: the ink history of its pages in a section of its own, then
// the change log of its annotations. A row jumps to its page and closes the sheet; restore buttons leave it open.
Dialog {
    id: sheet

    required property AnnotationHistorySheetModel sheetModel

    objectName: "history.sheet"
    modal: true
    title: sheetModel.title
    width: 460
    height: 520
    anchors.centerIn: parent
    padding: 0

    DialogPaletteFollower {
        dialog: sheet
    }

    footer: DialogButtonBox {
        Button {
            objectName: "history.done"
            text: sheet.sheetModel.doneLabel
            onClicked: sheet.sheetModel.done()
        }
    }

    Flickable {
        id: list

        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: rows.implicitHeight
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: rows

            width: list.width

            Label {
                objectName: "history.empty"
                visible: sheet.sheetModel.showsEmpty
                width: parent.width
                padding: 16
                text: sheet.sheetModel.emptyText
                color: palette.placeholderText
            }
            Label {
                objectName: "history.inkSection"
                visible: sheet.sheetModel.inkRows.length > 0
                padding: 12
                bottomPadding: 4
                text: sheet.sheetModel.inkSectionTitle
                font.capitalization: Font.AllUppercase
                font.pointSize: sheet.font.pointSize * 0.8
                color: palette.placeholderText
            }
            // The rows' taps are connected here, where the sheet's model is in scope.
            Repeater {
                model: sheet.sheetModel.inkRows
                delegate: AnnotationHistoryRow {
                    required property var modelData
                    entry: modelData
                    rowName: "history.ink"
                }
                onItemAdded: (index, item) => {
                    item.clicked.connect(() => sheet.sheetModel.tapInkRow(index));
                    item.restoreClicked.connect(() => sheet.sheetModel.restoreInk(index));
                }
            }
            Repeater {
                model: sheet.sheetModel.annotationRows
                delegate: AnnotationHistoryRow {
                    required property var modelData
                    entry: modelData
                    rowName: "history.annotation"
                }
                onItemAdded: (index, item) => {
                    item.clicked.connect(() => {
                        if (item.entry.enabled)
                            sheet.sheetModel.tapAnnotationRow(index);
                    });
                    item.restoreClicked.connect(() => sheet.sheetModel.restoreAnnotation(index));
                }
            }
        }
    }
}

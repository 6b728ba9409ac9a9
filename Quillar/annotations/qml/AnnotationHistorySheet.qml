pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Annotations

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

    // Qt 6.4 hands a change of the window's palette (the appearance turned dark or light while the sheet exists) to
    // the dialog itself but not to the items inside it, which would keep the colours they were made with: the title,
    // the contents and the buttons take the dialog's palette here, so they follow it.
    Binding { target: sheet.header; property: "palette"; value: sheet.palette }
    Binding { target: sheet.contentItem; property: "palette"; value: sheet.palette }
    Binding { target: sheet.footer; property: "palette"; value: sheet.palette }

    footer: DialogButtonBox {
        Button {
            objectName: "history.done"
            text: sheet.sheetModel.doneLabel
            onClicked: sheet.sheetModel.done()
        }
    }

    component HistoryRow: ItemDelegate {
        id: row

        required property var entry
        required property int index
        property string rowName
        signal restoreClicked()

        objectName: rowName + "." + index
        width: ListView.view ? ListView.view.width : implicitWidth
        enabled: true
        hoverEnabled: entry.enabled

        contentItem: ColumnLayout {
            spacing: 4

            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Label {
                    text: row.entry.title
                    font.weight: Font.DemiBold
                    opacity: row.entry.enabled ? 1 : 0.6
                }
                Label {
                    visible: row.entry.kindTitle !== ""
                    text: row.entry.kindTitle
                    font.pointSize: row.font.pointSize * 0.85
                    color: palette.placeholderText
                }
                Item { Layout.fillWidth: true }
                Label {
                    objectName: row.rowName + ".page." + row.index
                    visible: row.entry.pageText !== ""
                    text: row.entry.pageText
                    font.pointSize: row.font.pointSize * 0.85
                    color: palette.placeholderText
                }
            }
            Label {
                Layout.fillWidth: true
                text: row.entry.actorLine
                font.pointSize: row.font.pointSize * 0.78
                color: palette.placeholderText
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                visible: row.entry.summary !== ""
                text: row.entry.summary
                font.pointSize: row.font.pointSize * 0.9
                color: palette.placeholderText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Button {
                objectName: row.rowName + ".restore." + row.index
                visible: row.entry.showsRestore
                Layout.topMargin: 2
                text: row.entry.restoreLabel
                font.pointSize: row.font.pointSize * 0.85
                padding: 4
                onClicked: row.restoreClicked()
            }
        }
    }

    ListView {
        id: list

        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        header: Column {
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
            Repeater {
                model: sheet.sheetModel.inkRows
                delegate: HistoryRow {
                    required property var modelData
                    entry: modelData
                    rowName: "history.ink"
                    width: list.width
                    onClicked: sheet.sheetModel.tapInkRow(index)
                    onRestoreClicked: sheet.sheetModel.restoreInk(index)
                }
            }
        }

        model: sheet.sheetModel.annotationRows
        delegate: HistoryRow {
            required property var modelData
            entry: modelData
            rowName: "history.annotation"
            onClicked: if (entry.enabled) sheet.sheetModel.tapAnnotationRow(index)
            onRestoreClicked: sheet.sheetModel.restoreAnnotation(index)
        }
    }
}

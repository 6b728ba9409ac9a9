import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One row of the history sheet: what was done, by whom and when, the page, the annotation's text and, where it can be
// undone, a restore button.
ItemDelegate {
    id: row

    required property var entry
    required property int index
    property string rowName
    signal restoreClicked()

    objectName: rowName + "." + index
    width: parent ? parent.width : implicitWidth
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

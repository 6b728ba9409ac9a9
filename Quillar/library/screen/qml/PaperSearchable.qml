import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A paper list with its search box as a header bar above it: the field (16 points at the sides, 8 above and
// below), a divider, then the content. With the toolbar placement the toolbar hosts the field itself.
ColumnLayout {
    id: root

    property alias text: field.text
    property alias tracksPresentation: field.tracksPresentation
    property alias isPresented: field.isPresented
    property alias prompt: field.prompt
    property alias identifier: field.identifier
    property alias field: field
    default property alias content: holder.data

    signal submitted()

    spacing: 0

    PaperSearchField {
        id: field
        placement: "header"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        onSubmitted: root.submitted()
    }
    MenuSeparator {
        Layout.fillWidth: true
        padding: 0
    }
    Item {
        id: holder
        Layout.fillWidth: true
        Layout.fillHeight: true
    }
}

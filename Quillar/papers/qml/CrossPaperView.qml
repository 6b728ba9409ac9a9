import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation

// The search across papers in the library window's first column. Until the cross-paper analysis exists it says
// so; the sidebar's place picker and footer stay around it.
Pane {
    id: root

    // Raised to move the keyboard focus into the search field.
    property int focusRequest: 0

    signal openRequested(string fileId)
    signal openThemesRequested()

    objectName: "crossPaper.view"
    padding: 16

    ColumnLayout {
        anchors.fill: parent
        spacing: 8
        Label {
            Layout.fillWidth: true
            text: QuillarText.localized("crosspaper.tab")
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
        Label {
            objectName: "crossPaper.unavailable"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            opacity: 0.7
            text: QuillarText.localized("library.cover.not_available")
        }
        Item { Layout.fillHeight: true }
    }
}

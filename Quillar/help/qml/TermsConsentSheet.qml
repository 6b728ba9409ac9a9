import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation

// The terms of use to accept before going on. It cannot be dismissed: only accepting (with the box ticked) makes
// it go away, through its presenter. The presenting popup gives it its background and margins.
Item {
    id: root

    // The sheet's own check box, unticked at start.
    property bool agreed: false

    signal accepted()

    implicitWidth: 412
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 16

        Label {
            objectName: "terms.title"
            text: QuillarText.localized("terms.consent.title")
            font.pixelSize: 22
            font.weight: Font.DemiBold
        }
        Label {
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: QuillarText.localized("terms.consent.body")
        }
        CheckBox {
            objectName: "terms.agree"
            Layout.fillWidth: true
            text: QuillarText.localized("terms.consent.agree")
            checked: root.agreed
            onToggled: root.agreed = checked
        }
        Button {
            objectName: "terms.accept"
            Layout.alignment: Qt.AlignRight
            highlighted: true
            enabled: root.agreed
            text: QuillarText.localized("terms.consent.accept")
            onClicked: root.accepted()
        }
    }
}

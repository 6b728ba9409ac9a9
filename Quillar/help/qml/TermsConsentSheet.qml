import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation

// The terms of use to accept before going on. It cannot be dismissed: only accepting (with the box ticked) makes
// it go away, through its presenter. The presenting popup gives it its background and margins. The statement
// beside the box links to the terms and the privacy notice; only the box toggles, a link opens its page.
Item {
    id: root

    // The sheet's own check box, unticked at start.
    property bool agreed: false
    // Whether an earlier version of the terms was accepted (the terms changed) rather than none yet.
    property bool termsChanged: false
    // The statement beside the box, as styled text with links to the legal pages ("<a href=…>").
    property string statement: ""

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
            objectName: "terms.body"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: QuillarText.localized(root.termsChanged ? "terms.consent.body" : "terms.consent.body.first")
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            CheckBox {
                objectName: "terms.agree"
                Layout.alignment: Qt.AlignTop
                checked: root.agreed
                onToggled: root.agreed = checked
                Accessible.name: statementText.text.replace(/<[^>]*>/g, "").replace(/&lt;/g, "<")
                                 .replace(/&gt;/g, ">").replace(/&quot;/g, "\"").replace(/&amp;/g, "&")
            }
            Label {
                id: statementText
                objectName: "terms.statement"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                wrapMode: Text.WordWrap
                textFormat: Text.StyledText
                linkColor: statementText.palette.link
                text: root.statement
                onLinkActivated: link => WebLinkOpener.openWebLink(link)

                HoverHandler {
                    cursorShape: statementText.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
                }
            }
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

import QtQuick
import QtQuick.Controls
import Quillar.Zozudu

// While the sync before leaving an account runs, its progress covers the area and takes the input.
Item {
    id: root

    visible: ZozuduSession.leavingAccount
    Accessible.role: Accessible.Dialog
    Accessible.name: ZozuduSession.leaveSyncTitle

    Rectangle {
        anchors.fill: parent
        color: "#99000000"
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
    }

    Column {
        anchors.centerIn: parent
        spacing: 12

        Label {
            text: ZozuduSession.leaveSyncTitle
            color: "white"
            font.bold: true
        }

        ProgressBar {
            width: 280
            value: ZozuduSession.leaveSyncProgress
        }

        Label {
            text: ZozuduSession.leaveSyncDetail
            color: "white"
        }
    }
}

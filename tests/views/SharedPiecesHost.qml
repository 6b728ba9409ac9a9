import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Quillar.Foundation
import Quillar.Settings

// A window that shows the shared interface pieces together, for their screen test.
Window {
    id: root

    width: 1000
    height: 700
    visible: true
    title: "Quillar"
    color: AppAppearanceStore.dark ? "#202124" : "#f6f4ef"
    palette.windowText: AppAppearanceStore.dark ? "#f2f2f7" : "#1c1c1e"

    FindTintPalette {
        id: findTint
        dark: AppAppearanceStore.dark
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 32 * LayoutScale.scale
        spacing: 20

        Label {
            text: "Quillar"
            font.pixelSize: 32 * LayoutScale.scale
        }

        QuillarWrappingText {
            Layout.preferredWidth: 320
            text: QuillarText.localized("foundation.sample.wrapping")
        }

        RowLayout {
            spacing: 16

            Item {
                implicitWidth: 220
                implicitHeight: 36

                SidebarSelectionPill {
                    anchors.fill: parent
                }

                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 20
                    text: QuillarText.localized("foundation.sample.selected_row")
                    color: "white"
                }
            }

            Rectangle {
                objectName: "main.findTintStrong"
                implicitWidth: 36
                implicitHeight: 36
                radius: 6
                color: findTint.strongColor
            }

            Rectangle {
                implicitWidth: 36
                implicitHeight: 36
                radius: 6
                color: findTint.fillColor
            }

            ToolButton {
                text: "H"

                QuillarIconTip {
                    anchors.fill: parent
                    title: QuillarText.localized("foundation.sample.highlight")
                    action: "paper.highlight"
                }
            }
        }

        Rectangle {
            id: dragHeader
            implicitWidth: 320
            implicitHeight: 40
            radius: 8
            color: grab.lifted ? QuillarColors.quillarAccent : "#ddd8cc"

            Label {
                anchors.centerIn: parent
                text: QuillarText.localized("foundation.sample.reorder")
            }

            ReorderGrabArea {
                id: grab
                anchors.fill: dragHeader
                onMoved: translation => dragHeader.Layout.leftMargin = translation.width
                onDropped: dragHeader.Layout.leftMargin = 0
                onCancelled: dragHeader.Layout.leftMargin = 0
            }
        }

        RowLayout {
            spacing: 12

            Button {
                objectName: "main.showCard"
                text: QuillarText.localized("foundation.sample.show_card")
                onClicked: sheetCover.presented = true
            }

            Button {
                text: QuillarText.localized("foundation.sample.share")
                onClicked: shareCover.item = [Qt.resolvedUrl("Main.qml")]
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }

    QuillarFormSheetCover {
        id: sheetCover
        objectName: "main.sheetCover"
        anchors.fill: parent
        sheet: ColumnLayout {
            id: sampleSheet

            signal dismissRequested()

            spacing: 16

            Label {
                Layout.topMargin: 28
                Layout.leftMargin: 28
                text: QuillarText.localized("foundation.sample.card_title")
                font.pixelSize: 22
                font.bold: true
            }

            QuillarWrappingText {
                Layout.leftMargin: 28
                Layout.preferredWidth: 420
                text: QuillarText.localized("foundation.sample.wrapping")
            }

            Item {
                Layout.fillHeight: true
            }

            Button {
                Layout.alignment: Qt.AlignRight
                Layout.margins: 28
                text: QuillarText.localized("common.done")
                onClicked: sampleSheet.dismissRequested()
            }
        }
    }

    QuillarFormSheetCover {
        id: shareCover
        objectName: "main.shareCover"
        anchors.fill: parent
        itemForm: true
        sheet: ActivityShareSheet {}
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Library
import Quillar.Settings

// qmllint disable unqualified

// The confirmation of a PDF just added to Zozudu: a warning when the library seems to hold the paper already (with
// the choice to open that one), the editable title, authors (one a line) and year, the note on discarding, and the
// identifiers found. Discard and Register in the footer. While a callback runs nothing can be pressed, the dialog
// cannot be closed and a progress indicator shows over the form; a failed registration shows its error.
Dialog {
    id: root

    DialogPaletteFollower {
        dialog: root
    }

    // The sheet shows nothing editable without its model (set by the presenter).
    property AddPDFConfirmSheetModel model: null
    readonly property bool dark: AppAppearanceStore.dark
    readonly property color secondary: root.dark ? "#98989f" : "#6c6c70"
    readonly property color orange: root.dark ? "#ff9f0a" : "#ff9500"
    readonly property color red: root.dark ? "#ff453a" : "#ff3b30"

    objectName: "addPDFConfirm"
    modal: true
    width: 520
    height: Math.min(660, (root.parent ? root.parent.height : 660) - 40)
    anchors.centerIn: parent
    title: QuillarText.localized("library.add.confirm_title")
    closePolicy: (root.model?.isBusy ?? false) ? Popup.NoAutoClose : Popup.CloseOnEscape
    padding: 0

    Connections {
        target: root.model
        function onCloseRequested() { root.close() }
    }

    component SectionHeader: Label {
        Layout.fillWidth: true
        Layout.topMargin: 10
        font.pixelSize: 12
        font.capitalization: Font.AllUppercase
        color: root.secondary
    }
    component SectionFooter: Label {
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        font.pixelSize: 12
        color: root.secondary
    }

    ScrollView {
        id: form
        anchors.fill: parent
        contentWidth: availableWidth
        enabled: !(root.model?.isBusy ?? false)

        ColumnLayout {
            width: form.availableWidth - 32
            x: 16
            spacing: 6

            // ---- duplicate warning
            SectionHeader {
                visible: (root.model?.hasDuplicate ?? false)
                text: QuillarText.localized("library.add.duplicate_header")
            }
            Label {
                objectName: "addPDFConfirm.duplicateWarning"
                Layout.fillWidth: true
                visible: (root.model?.hasDuplicate ?? false)
                wrapMode: Text.WordWrap
                font.pixelSize: 13
                color: root.orange
                text: (root.model?.duplicateWarning ?? "")
            }
            Button {
                objectName: "addPDFConfirm.openExisting"
                visible: (root.model?.showsOpenExisting ?? false)
                enabled: !(root.model?.isBusy ?? false)
                text: QuillarText.localized("library.add.open_existing")
                onClicked: root.model?.openExisting()
            }

            // ---- metadata
            SectionHeader { text: QuillarText.localized("library.add.metadata_header") }
            Label { text: QuillarText.localized("library.add.field_title") }
            TextArea {
                objectName: "addPDFConfirm.title"
                Layout.fillWidth: true
                Layout.minimumHeight: 2 * font.pixelSize * 1.4 + topPadding + bottomPadding
                Layout.maximumHeight: 6 * font.pixelSize * 1.4 + topPadding + bottomPadding
                wrapMode: TextEdit.Wrap
                background: Rectangle {
                    color: root.palette.base
                    border.color: root.palette.mid
                    radius: 3
                }
                text: (root.model?.title ?? "")
                onTextChanged: if (root.model) root.model.title = text
            }
            Label { text: QuillarText.localized("library.add.field_authors") }
            TextArea {
                objectName: "addPDFConfirm.authors"
                Layout.fillWidth: true
                Layout.minimumHeight: 3 * font.pixelSize * 1.4 + topPadding + bottomPadding
                Layout.maximumHeight: 12 * font.pixelSize * 1.4 + topPadding + bottomPadding
                wrapMode: TextEdit.Wrap
                background: Rectangle {
                    color: root.palette.base
                    border.color: root.palette.mid
                    radius: 3
                }
                text: (root.model?.authorsText ?? "")
                onTextChanged: if (root.model) root.model.authorsText = text
            }
            Label { text: QuillarText.localized("library.add.field_year") }
            TextField {
                objectName: "addPDFConfirm.year"
                Layout.fillWidth: true
                text: (root.model?.yearText ?? "")
                onTextChanged: if (root.model) root.model.yearText = text
            }
            SectionFooter { text: QuillarText.localized("library.add.metadata_footer") }

            // ---- discarding
            Label {
                Layout.fillWidth: true
                Layout.topMargin: 10
                wrapMode: Text.WordWrap
                font.pixelSize: 12
                color: root.secondary
                text: QuillarText.localized("library.add.discard_note")
            }

            // ---- identifiers (read only)
            // The Repeater sits in a positioner of its own (see LibraryToolbar).
            Column {
                Layout.fillWidth: true
                topPadding: 4
                spacing: 4
                Repeater {
                    objectName: "addPDFConfirm.identifiers"
                    model: (root.model?.identifierRows ?? [])
                    delegate: RowLayout {
                        id: identifier
                        required property var modelData
                        width: parent ? parent.width : 0
                        Label {
                            text: identifier.modelData.label
                            font.weight: Font.DemiBold
                        }
                        Item { Layout.fillWidth: true }
                        Label {
                            Layout.maximumWidth: 320
                            elide: Text.ElideMiddle
                            color: root.secondary
                            text: identifier.modelData.value
                        }
                    }
                }
            }
            SectionFooter {
                visible: (root.model?.identifierRows ?? []).length > 0
                text: QuillarText.localized("library.add.ids_footer")
            }
            Item { implicitHeight: 12 }
        }
    }

    // The progress indicator over the form while a callback runs.
    Rectangle {
        objectName: "addPDFConfirm.busy"
        anchors.centerIn: parent
        visible: (root.model?.isBusy ?? false)
        width: busy.implicitWidth + 40
        height: busy.implicitHeight + 40
        radius: 12
        color: root.dark ? "#e02c2c2e" : "#e0f2f2f7"
        QuillarBusyIndicator {
            id: busy
            anchors.centerIn: parent
            active: (root.model?.isBusy ?? false)
        }
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        Button {
            objectName: "addPDFConfirm.discard"
            text: QuillarText.localized("library.add.discard")
            enabled: !(root.model?.isBusy ?? false)
            palette.buttonText: root.red
            Layout.bottomMargin: 8
            onClicked: root.model?.discard()
        }
        Button {
            objectName: "addPDFConfirm.register"
            text: QuillarText.localized("library.add.register")
            enabled: (root.model?.canRegister ?? false)
            highlighted: true
            Layout.rightMargin: 8
            Layout.bottomMargin: 8
            onClicked: root.model?.registerItem()
        }
    }

    Dialog {
        id: errorAlert
        objectName: "addPDFConfirm.error"
        anchors.centerIn: parent
        modal: true
        visible: (root.model?.hasError ?? false)
        title: QuillarText.localized("common.error")
        width: 360
        DialogPaletteFollower {
            dialog: errorAlert
        }
        Label {
            width: parent.width
            text: (root.model?.localError ?? "")
            wrapMode: Text.WordWrap
        }
        footer: RowLayout {
            Item { Layout.fillWidth: true }
            Button {
                objectName: "addPDFConfirm.error.ok"
                Layout.margins: 8
                text: QuillarText.localized("common.ok")
                onClicked: errorAlert.close()
            }
        }
        onClosed: root.model?.clearError()
    }
}

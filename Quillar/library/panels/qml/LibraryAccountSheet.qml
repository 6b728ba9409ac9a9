import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Library
import Quillar.Settings

// The Zozudu accounts of this device: the active account, every signed-in account (choose one to switch; sign one
// out by swiping it, from its context menu or the Menu key), sign-in and further accounts, and the sign-out
// confirmation that keeps or deletes the account's data. Everything shown comes from the session through the model.
Pane {
    id: root

    property LibraryAccountSheetModel model: LibraryAccountSheetModel {}
    readonly property bool dark: AppAppearanceStore.dark
    readonly property color primary: root.dark ? "#f2f2f7" : "#1c1c1e"
    readonly property color secondary: root.dark ? "#98989f" : "#6c6c70"
    readonly property color groupFill: root.dark ? "#2c2c2e" : "#ffffff"
    readonly property color orange: root.dark ? "#ff9f0a" : "#ff9500"
    readonly property color red: root.dark ? "#ff453a" : "#ff3b30"
    readonly property color blue: root.dark ? "#0a84ff" : "#007aff"

    signal dismissRequested()

    objectName: "accountSheet"
    implicitWidth: 540
    implicitHeight: 640
    padding: 0
    // Colours for the enabled groups only, and dimmed text for disabled controls: a colour set on the
    // palette as a whole would make disabled controls look enabled.
    palette.active.window: root.dark ? "#1c1c1e" : "#f2f2f7"
    palette.inactive.window: root.dark ? "#1c1c1e" : "#f2f2f7"
    palette.disabled.window: root.dark ? "#1c1c1e" : "#f2f2f7"
    palette.active.windowText: root.primary
    palette.inactive.windowText: root.primary
    palette.disabled.windowText: root.dark ? "#636366" : "#aeaeb2"
    palette.active.text: root.primary
    palette.inactive.text: root.primary
    palette.disabled.text: root.dark ? "#636366" : "#aeaeb2"
    palette.active.buttonText: root.primary
    palette.inactive.buttonText: root.primary
    palette.disabled.buttonText: root.dark ? "#636366" : "#aeaeb2"
    palette.active.base: root.groupFill
    palette.inactive.base: root.groupFill
    palette.disabled.base: root.groupFill
    palette.active.button: root.dark ? "#3a3a3c" : "#e5e5ea"
    palette.inactive.button: root.dark ? "#3a3a3c" : "#e5e5ea"
    palette.disabled.button: root.dark ? "#3a3a3c" : "#e5e5ea"
    palette.active.highlight: root.blue
    palette.inactive.highlight: root.blue
    palette.disabled.highlight: root.blue
    palette.active.placeholderText: root.secondary
    palette.inactive.placeholderText: root.secondary
    palette.disabled.placeholderText: root.secondary
    background: Rectangle { color: root.palette.window }

    readonly property bool confirming: root.model.confirmationPresented
    onConfirmingChanged: root.confirming ? confirmation.open() : confirmation.close()

    component SectionText: Label {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        wrapMode: Text.WordWrap
        font.pixelSize: 12
    }

    component Group: Rectangle {
        default property alias rows: groupColumn.data
        Layout.fillWidth: true
        implicitHeight: groupColumn.implicitHeight
        radius: 10
        ColumnLayout {
            id: groupColumn
            width: parent.width
            spacing: 0
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Inline title with the confirming "Done" at the trailing end.
        Item {
            Layout.fillWidth: true
            implicitHeight: 52
            Label {
                anchors.centerIn: parent
                text: QuillarText.localized("account.title")
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
            Button {
                objectName: "accountSheet.done"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                text: QuillarText.localized("common.done")
                font.weight: Font.DemiBold
                onClicked: root.dismissRequested()
            }
        }

        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth

            ColumnLayout {
                width: parent.width
                spacing: 8

                Group {
                    color: root.groupFill
                    Layout.topMargin: 8
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    RowLayout {
                        objectName: "accountSheet.header"
                        Layout.fillWidth: true
                        Layout.margins: 12
                        Layout.topMargin: 16
                        Layout.bottomMargin: 16
                        spacing: 14
                        Accessible.role: Accessible.StaticText
                        Accessible.name: QuillarText.localized("account.title") + ", " + root.model.subtitle

                        Button {
                            display: AbstractButton.IconOnly
                            flat: true
                            padding: 0
                            background: null
                            focusPolicy: Qt.NoFocus
                            hoverEnabled: false
                            Accessible.ignored: true
                            icon.name: SymbolIcons.name("person.crop.circle.fill")
                            icon.width: 44
                            icon.height: 44
                            icon.color: root.blue
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Label {
                                text: QuillarText.localized("account.title")
                                font.pixelSize: 17
                                font.weight: Font.DemiBold
                            }
                            Label {
                                objectName: "accountSheet.subtitle"
                                Layout.fillWidth: true
                                wrapMode: Text.WordWrap
                                text: root.model.subtitle
                                font.pixelSize: 15
                                color: root.secondary
                            }
                        }
                    }
                }

                Group {
                    color: root.groupFill
                    objectName: "accountSheet.errorSection"
                    visible: root.model.showsErrorSection
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    TextEdit {
                        objectName: "accountSheet.error"
                        Layout.fillWidth: true
                        Layout.margins: 12
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        text: root.model.errorText
                        font.pixelSize: 13
                        color: root.red
                    }
                }

                ColumnLayout {
                    objectName: "accountSheet.accountsSection"
                    visible: root.model.showsAccountsSection
                    Layout.fillWidth: true
                    spacing: 6

                    SectionText {
                        color: root.secondary
                        Layout.topMargin: 8
                        text: QuillarText.localized("account.list.section")
                        font.capitalization: Font.AllUppercase
                    }
                    Group {
                        color: root.groupFill
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                        Repeater {
                            model: root.model.rows
                            // The view's own ids are read inside this component; qmllint 6.4 does not follow ids across a
                            // component boundary, though the engine does.
                            // qmllint disable unqualified
                            delegate: SwipeDelegate {
                                id: accountRow

                                required property var modelData
                                objectName: "accountSheet.row." + accountRow.modelData.id
                                Layout.fillWidth: true
                                padding: 12
                                background: Rectangle { color: accountRow.down ? root.palette.button : "transparent" }
                                Accessible.name: accountRow.modelData.displayName
                                Accessible.selected: accountRow.modelData.isActive
                                onClicked: root.model.tapRow(accountRow.modelData.id)
                                Keys.onPressed: event => {
                                    if (event.key === Qt.Key_Menu) {
                                        rowMenu.popup(accountRow, 24, accountRow.height / 2);
                                        event.accepted = true;
                                    }
                                }

                                contentItem: RowLayout {
                                    spacing: 12
                                    Button {
                                        display: AbstractButton.IconOnly
                                        flat: true
                                        padding: 0
                                        background: null
                                        focusPolicy: Qt.NoFocus
                                        hoverEnabled: false
                                        Accessible.ignored: true
                                        icon.name: SymbolIcons.name(accountRow.modelData.symbol)
                                        icon.width: 22
                                        icon.height: 22
                                        icon.color: accountRow.modelData.isActive ? root.blue : root.secondary
                                        onClicked: accountRow.clicked()
                                    }
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: 2
                                        Label {
                                            text: accountRow.modelData.displayName
                                            font.pixelSize: 15
                                        }
                                        Label {
                                            visible: accountRow.modelData.secondLine.length > 0
                                            text: accountRow.modelData.secondLine
                                            font.pixelSize: 13
                                            color: root.secondary
                                        }
                                    }
                                }

                                swipe.right: Button {
                                    objectName: "accountSheet.row.swipeSignOut." + accountRow.modelData.id
                                    height: accountRow.height
                                    anchors.right: parent.right
                                    text: QuillarText.localized("account.sign_out")
                                    icon.name: SymbolIcons.name("rectangle.portrait.and.arrow.right")
                                    palette.active.button: root.orange
                                    palette.inactive.button: root.orange
                                    palette.disabled.button: root.orange
                                    palette.active.buttonText: "white"
                                    palette.inactive.buttonText: "white"
                                    palette.disabled.buttonText: root.dark ? "#636366" : "#aeaeb2"
                                    onClicked: {
                                        accountRow.swipe.close();
                                        root.model.askSignOut(accountRow.modelData.id);
                                    }
                                }

                                TapHandler {
                                    acceptedButtons: Qt.RightButton
                                    onTapped: eventPoint => rowMenu.popup(accountRow, eventPoint.position.x,
                                                                          eventPoint.position.y)
                                }
                                Menu {
                                    id: rowMenu
                                    objectName: "accountSheet.row.menu." + accountRow.modelData.id
                                    MenuItem {
                                        text: QuillarText.localized("account.sign_out")
                                        icon.name: SymbolIcons.name("rectangle.portrait.and.arrow.right")
                                        onTriggered: root.model.askSignOut(accountRow.modelData.id)
                                    }
                                }
                            }
                            // qmllint enable unqualified
                        }
                    }
                    SectionText {
                        color: root.secondary
                        text: QuillarText.localized("account.list.footer")
                    }
                }

                Group {
                    color: root.groupFill
                    objectName: "accountSheet.signInSection"
                    Layout.topMargin: 8
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16

                    RowLayout {
                        objectName: "accountSheet.notice"
                        visible: root.model.noticeKey.length > 0
                        Layout.fillWidth: true
                        Layout.margins: 12
                        Layout.topMargin: 16
                        Layout.bottomMargin: 16
                        spacing: 10
                        Accessible.role: Accessible.StaticText
                        Accessible.name: notice.text
                        Button {
                            display: AbstractButton.IconOnly
                            flat: true
                            padding: 0
                            background: null
                            focusPolicy: Qt.NoFocus
                            hoverEnabled: false
                            Accessible.ignored: true
                            icon.name: SymbolIcons.name("exclamationmark.triangle.fill")
                            icon.color: root.orange
                        }
                        Label {
                            id: notice
                            Layout.fillWidth: true
                            wrapMode: Text.WordWrap
                            text: root.model.noticeKey.length > 0 ? QuillarText.localized(root.model.noticeKey) : ""
                        }
                    }
                    ItemDelegate {
                        objectName: "accountSheet.add"
                        visible: root.model.isSignedIn
                        Layout.fillWidth: true
                        text: QuillarText.localized(root.model.addAccountKey)
                        icon.name: SymbolIcons.name("person.badge.plus")
                        icon.color: root.blue
                        onClicked: root.model.requestAddAccount()
                    }
                    ItemDelegate {
                        objectName: "accountSheet.signOut"
                        visible: root.model.isSignedIn
                        Layout.fillWidth: true
                        text: QuillarText.localized("account.sign_out")
                        icon.name: SymbolIcons.name("rectangle.portrait.and.arrow.right")
                        icon.color: root.blue
                        onClicked: root.model.askSignOutActive()
                    }
                    Button {
                        objectName: "accountSheet.signIn"
                        visible: !root.model.isSignedIn
                        Layout.fillWidth: true
                        Layout.margins: 12
                        highlighted: true
                        palette.active.button: root.blue
                        palette.inactive.button: root.blue
                        palette.disabled.button: root.blue
                        palette.active.buttonText: "white"
                        palette.inactive.buttonText: "white"
                        palette.disabled.buttonText: root.dark ? "#636366" : "#aeaeb2"
                        font.weight: Font.DemiBold
                        text: QuillarText.localized(root.model.signInKey)
                        onClicked: root.model.requestSignIn()
                    }
                }
                SectionText {
                    color: root.secondary
                    objectName: "accountSheet.footer"
                    Layout.bottomMargin: 16
                    text: QuillarText.localized(root.model.footerKey)
                }
            }
        }
    }

    Dialog {
        id: confirmation
        objectName: "accountSheet.confirmation"
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 380)
        modal: true
        title: QuillarText.localized("account.sign_out.confirm.title")
        DialogPaletteFollower {
            dialog: confirmation
        }
        // Closed by any other means (Escape, outside the dialog): nothing is signed out.
        onClosed: root.model.cancelSignOut()

        contentItem: ColumnLayout {
            spacing: 12
            Label {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: QuillarText.localized("account.sign_out.confirm.message")
            }
            Button {
                objectName: "accountSheet.keepData"
                Layout.fillWidth: true
                text: QuillarText.localized("account.sign_out.keep_data")
                onClicked: root.model.keepData()
            }
            Button {
                objectName: "accountSheet.deleteData"
                Layout.fillWidth: true
                text: QuillarText.localized("account.sign_out.delete_data")
                palette.active.buttonText: root.red
                palette.inactive.buttonText: root.red
                palette.disabled.buttonText: root.dark ? "#636366" : "#aeaeb2"
                onClicked: root.model.deleteData()
            }
            Button {
                objectName: "accountSheet.cancel"
                Layout.fillWidth: true
                flat: true
                text: QuillarText.localized("common.cancel")
                onClicked: root.model.cancelSignOut()
            }
        }
    }
}


import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Library
import Quillar.Papers
import Quillar.Settings

// The view's own ids are read inside its components and delegates; qmllint 6.4 does not follow ids across a
// component boundary, though the engine does.
// qmllint disable unqualified

// The library window's first column: the place picker, then the library's sidebar list (signed in: smart views,
// libraries, collections and tags; signed out: the sign-in card, the sample collections and the local PDFs) or the
// cross-paper search, and the account and settings buttons at the foot. ↑/↓ move through the rows, Return chooses
// one; pulling the list down refreshes the catalogue (Sync now does the same from the menu).
Pane {
    id: root

    property LibraryScreenModel screen
    property LibrarySidebarModel sidebar: LibrarySidebarModel {
        screen: root.screen
    }

    readonly property bool dark: AppAppearanceStore.dark
    readonly property color primary: root.dark ? "#f2f2f7" : "#1c1c1e"
    readonly property color secondary: root.dark ? "#98989f" : "#6c6c70"
    readonly property color tertiary: root.dark ? "#636366" : "#aeaeb2"

    function tintColor(name: string): color {
        switch (name) {
        case "red": return root.dark ? "#ff453a" : "#ff3b30"
        case "orange": return root.dark ? "#ff9f0a" : "#ff9500"
        case "yellow": return root.dark ? "#ffd60a" : "#ffcc00"
        case "green": return root.dark ? "#30d158" : "#34c759"
        case "purple": return root.dark ? "#bf5af2" : "#af52de"
        case "pink": return root.dark ? "#ff375f" : "#ff2d55"
        case "mint": return root.dark ? "#63e6e2" : "#00c7be"
        case "cyan": return root.dark ? "#64d2ff" : "#32ade6"
        case "indigo": return root.dark ? "#5e5ce6" : "#5856d6"
        case "secondary": return root.secondary
        default: return root.dark ? "#0a84ff" : "#007aff"
        }
    }

    component PlaceSegment: TabButton {
        id: segment
        topPadding: 5
        bottomPadding: 5
        font.weight: segment.checked ? Font.DemiBold : Font.Normal
        Accessible.role: Accessible.PageTab
        contentItem: Label {
            text: segment.text
            font: segment.font
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            color: segment.checked ? root.primary : root.secondary
        }
        background: Rectangle {
            anchors.fill: parent
            anchors.margins: 2
            radius: 6
            visible: segment.checked
            color: root.dark ? "#636366" : "#ffffff"
            border.width: root.dark ? 0 : 1
            border.color: "#d1d1d6"
        }
    }

    objectName: "library.sidebar"
    padding: 0
    // Colours for the enabled groups only, and dimmed text for disabled controls: a colour set on the
    // palette as a whole would make disabled controls look enabled.
    palette.active.window: root.dark ? "#1c1c1e" : "#f2f2f7"
    palette.inactive.window: root.dark ? "#1c1c1e" : "#f2f2f7"
    palette.disabled.window: root.dark ? "#1c1c1e" : "#f2f2f7"
    palette.active.windowText: root.primary
    palette.inactive.windowText: root.primary
    palette.disabled.windowText: root.tertiary
    palette.active.text: root.primary
    palette.inactive.text: root.primary
    palette.disabled.text: root.tertiary
    palette.active.buttonText: root.primary
    palette.inactive.buttonText: root.primary
    palette.disabled.buttonText: root.tertiary
    palette.active.button: root.dark ? "#3a3a3c" : "#e5e5ea"
    palette.inactive.button: root.dark ? "#3a3a3c" : "#e5e5ea"
    palette.disabled.button: root.dark ? "#3a3a3c" : "#e5e5ea"
    palette.active.highlight: root.tintColor("blue")
    palette.inactive.highlight: root.tintColor("blue")
    palette.disabled.highlight: root.tintColor("blue")
    background: Rectangle { color: root.palette.window }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TabBar {
            id: placePicker
            objectName: "library-place"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            Accessible.name: QuillarText.localized("library.title")
            currentIndex: root.sidebar.place
            onCurrentIndexChanged: if (root.sidebar.place !== placePicker.currentIndex) root.sidebar.place = placePicker.currentIndex
            // A segmented switch: the chosen side stands out as a raised white (dark: grey) segment in bold.
            background: Rectangle {
                radius: 8
                color: root.dark ? "#2c2c2e" : "#e3e3e8"
            }
            PlaceSegment {
                objectName: "library-place.library"
                text: QuillarText.localized("library.title")
            }
            PlaceSegment {
                objectName: "library-place.crossPaper"
                text: QuillarText.localized("crosspaper.tab")
            }
        }

        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: root.sidebar.place === 1 ? crossPaper : libraryList
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: root.dark ? "#38383a" : "#d1d1d6"
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            Layout.topMargin: 8
            Layout.bottomMargin: 10
            spacing: 2
            // The Repeater sits in a positioner of its own (see LibraryToolbar).
            Column {
                Layout.fillWidth: true
                spacing: 2
                Repeater {
                    model: root.sidebar.footerButtons
                    delegate: ItemDelegate {
                        id: footerButton
                        required property var modelData
                        objectName: footerButton.modelData.identifier.length > 0 ? footerButton.modelData.identifier
                                                                                 : "library.footer." + footerButton.modelData.id
                        width: parent ? parent.width : 0
                        horizontalPadding: 10
                        verticalPadding: 8
                        Accessible.name: footerButton.modelData.a11y
                        background: Rectangle {
                            radius: 10
                            color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.04)
                        }
                        onClicked: root.sidebar.pressFooter(footerButton.modelData.id)
                        contentItem: RowLayout {
                            spacing: 10
                            Button {
                                Layout.preferredWidth: 28
                                Layout.preferredHeight: 28
                                display: AbstractButton.IconOnly
                                flat: true
                                padding: 0
                                background: null
                                enabled: false
                                focusPolicy: Qt.NoFocus
                                Accessible.ignored: true
                                icon.name: SymbolIcons.name(footerButton.modelData.symbol)
                                icon.color: root.tintColor("blue")
                                icon.width: 22
                                icon.height: 22
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 1
                                Label {
                                    Layout.fillWidth: true
                                    text: footerButton.modelData.title
                                    font.weight: Font.Medium
                                    color: root.primary
                                }
                                Label {
                                    Layout.fillWidth: true
                                    visible: footerButton.modelData.subtitle.length > 0
                                    text: footerButton.modelData.subtitle
                                    font.pixelSize: 11
                                    elide: Text.ElideRight
                                    color: root.secondary
                                }
                            }
                            Button {
                                display: AbstractButton.IconOnly
                                flat: true
                                padding: 0
                                background: null
                                enabled: false
                                focusPolicy: Qt.NoFocus
                                Accessible.ignored: true
                                icon.name: SymbolIcons.name("chevron.forward")
                                icon.color: root.tertiary
                                icon.width: 12
                                icon.height: 12
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: crossPaper
        CrossPaperView {
            focusRequest: 0
            onOpenThemesRequested: if (root.screen) root.screen.showThemes = true
        }
    }

    Component {
        id: libraryList
        ListView {
            id: list
            objectName: "library.sidebar.list"
            clip: true
            focus: true
            keyNavigationEnabled: true
            boundsBehavior: Flickable.DragOverBounds
            model: root.sidebar.rows
            currentIndex: -1
            Keys.onReturnPressed: list.activateCurrent()
            Keys.onEnterPressed: list.activateCurrent()
            onDragEnded: if (list.verticalOvershoot < -60 && root.sidebar.canPullToRefresh) root.sidebar.refresh()

            function activateCurrent() {
                if (list.currentIndex < 0 || list.currentIndex >= list.count) return
                const row = root.sidebar.rows[list.currentIndex]
                if (row.kind === "signIn" || row.kind === "sample" || row.actionable) root.sidebar.activate(row.id)
            }

            header: QuillarBusyIndicator {
                width: list.width
                height: root.sidebar.isRefreshing ? 32 : 0
                visible: root.sidebar.isRefreshing
                active: root.sidebar.isRefreshing
            }

            delegate: Column {
                id: entry
                required property var modelData
                required property int index
                readonly property bool current: ListView.isCurrentItem && list.activeFocus
                width: ListView.view.width

                Label {
                    visible: entry.modelData.sectionStart
                    leftPadding: 16
                    topPadding: 14
                    bottomPadding: 4
                    text: entry.modelData.section
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: root.secondary
                }
                Loader {
                    width: entry.width
                    sourceComponent: {
                        switch (entry.modelData.kind) {
                        case "notice": return noticeRow
                        case "signIn": return signInRow
                        case "sample": return sampleRow
                        case "registerHint": return hintRow
                        case "footerText":
                        case "tagsEmpty": return plainText
                        case "localPDFs": return localPDFs
                        default: return selectableRow
                        }
                    }
                    Component {
                        id: selectableRow
                        LibrarySidebarRow {
                            objectName: "library.sidebar.row." + entry.modelData.id
                            width: entry.width
                            symbol: entry.modelData.symbol
                            tint: root.tintColor(entry.modelData.tint)
                            title: entry.modelData.title
                            subtitle: entry.modelData.subtitle
                            count: entry.modelData.count
                            selected: entry.modelData.selected
                            isTag: entry.modelData.kind === "tag"
                            indent: entry.modelData.indent
                            enabled: entry.modelData.enabled
                            primary: root.primary
                            secondary: root.secondary
                            keyboardCurrent: entry.current
                            focusPolicy: Qt.NoFocus
                            Accessible.name: entry.modelData.a11y
                            onClicked: {
                                list.currentIndex = entry.index
                                root.sidebar.activate(entry.modelData.id)
                            }
                        }
                    }
                    Component {
                        id: noticeRow
                        RowLayout {
                            objectName: "library.sidebar.notice"
                            width: entry.width
                            spacing: 8
                            Accessible.role: Accessible.StaticText
                            Accessible.name: entry.modelData.a11y
                            Button {
                                Layout.leftMargin: 16
                                visible: entry.modelData.symbol.length > 0
                                display: AbstractButton.IconOnly
                                flat: true
                                padding: 0
                                background: null
                                enabled: false
                                focusPolicy: Qt.NoFocus
                                Accessible.ignored: true
                                icon.name: SymbolIcons.name(entry.modelData.symbol)
                                icon.color: root.tintColor(entry.modelData.tint)
                            }
                            Label {
                                Layout.fillWidth: true
                                Layout.leftMargin: entry.modelData.symbol.length > 0 ? 0 : 16
                                Layout.rightMargin: 16
                                topPadding: 4
                                bottomPadding: 4
                                wrapMode: Text.WordWrap
                                text: entry.modelData.title
                                color: root.primary
                            }
                        }
                    }
                    Component {
                        id: signInRow
                        Item {
                            width: entry.width
                            implicitHeight: signInButton.implicitHeight + 8
                            Button {
                                id: signInButton
                                objectName: "library.sidebar.signIn"
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.leftMargin: 16
                                anchors.rightMargin: 16
                                anchors.verticalCenter: parent.verticalCenter
                                highlighted: true
                                topPadding: 12
                                bottomPadding: 12
                                enabled: entry.modelData.enabled
                                text: entry.modelData.busy ? "" : entry.modelData.title
                                font.weight: Font.DemiBold
                                Accessible.name: entry.modelData.a11y
                                onClicked: root.sidebar.activate(entry.modelData.id)
                                QuillarBusyIndicator {
                                    anchors.centerIn: parent
                                    height: parent.height - 8
                                    width: height
                                    active: entry.modelData.busy
                                    visible: entry.modelData.busy
                                }
                                background: Rectangle {
                                    radius: 10
                                    color: root.tintColor("blue")
                                    opacity: signInButton.enabled ? 1 : 0.5
                                }
                                palette.active.buttonText: "white"
                                palette.inactive.buttonText: "white"
                                palette.disabled.buttonText: root.tertiary
                                palette.active.brightText: "white"
                                palette.inactive.brightText: "white"
                                palette.disabled.brightText: "white"
                                palette.active.highlightedText: "white"
                                palette.inactive.highlightedText: "white"
                                palette.disabled.highlightedText: "white"
                            }
                            Rectangle {
                                anchors.fill: signInButton
                                anchors.margins: -3
                                radius: 12
                                color: "transparent"
                                border.width: 2
                                border.color: root.tintColor("blue")
                                visible: entry.current
                            }
                        }
                    }
                    Component {
                        id: sampleRow
                        Item {
                            width: entry.width
                            implicitHeight: sampleButton.implicitHeight + 8
                            Button {
                                id: sampleButton
                                objectName: "library.sidebar.sample"
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.leftMargin: 16
                                anchors.rightMargin: 16
                                anchors.verticalCenter: parent.verticalCenter
                                topPadding: 12
                                bottomPadding: 12
                                text: entry.modelData.title
                                font.weight: Font.DemiBold
                                onClicked: root.sidebar.activate(entry.modelData.id)
                            }
                            Rectangle {
                                anchors.fill: sampleButton
                                anchors.margins: -3
                                radius: 8
                                color: "transparent"
                                border.width: 2
                                border.color: root.tintColor("blue")
                                visible: entry.current
                            }
                        }
                    }
                    Component {
                        id: hintRow
                        Text {
                            objectName: "library.sidebar.registerHint"
                            width: entry.width
                            leftPadding: 16
                            rightPadding: 16
                            topPadding: 4
                            bottomPadding: 4
                            wrapMode: Text.WordWrap
                            textFormat: Text.StyledText
                            text: entry.modelData.title
                            font.pixelSize: 12
                            color: root.secondary
                            linkColor: root.tintColor("blue")
                            onLinkActivated: link => WebLinkOpener.openWebLink(link)
                        }
                    }
                    Component {
                        id: plainText
                        Label {
                            width: entry.width
                            leftPadding: 16
                            rightPadding: 16
                            topPadding: 6
                            bottomPadding: 6
                            wrapMode: Text.WordWrap
                            text: entry.modelData.title
                            font.pixelSize: entry.modelData.kind === "footerText" ? 12 : 14
                            color: root.secondary
                        }
                    }
                    Component {
                        id: localPDFs
                        Item {
                            objectName: "library.sidebar.localPDFs"
                            width: entry.width
                            implicitHeight: block.implicitHeight + 24
                            LocalPDFSidebarBlock {
                                id: block
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.top: parent.top
                                anchors.leftMargin: 16
                                anchors.rightMargin: 16
                                anchors.topMargin: 12
                                screen: root.screen
                                shelf: root.sidebar.localPDFShelf
                            }
                        }
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation

// A search box for papers: a magnifying glass, the text field and, while there is text, a clear button. The
// caller owns the text and, when it tracks one, the "search is presented" flag; the field keeps that flag and its
// own keyboard focus in step both ways, and neither rule runs as the field is first shown. Escape in the field
// clears it and leaves it.
Rectangle {
    id: root

    property string text: ""
    // Whether the caller tracks presentation; without it the flag is never written and never moves the focus.
    property bool tracksPresentation: false
    property bool isPresented: false
    property string prompt: ""
    // "toolbar": 200 points wide, less where the toolbar has less room; "header": the available width.
    property string placement: "toolbar"
    property string identifier: ""
    readonly property alias focused: field.activeFocus

    signal submitted()

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 12
    radius: 10
    color: Qt.rgba(root.palette.text.r, root.palette.text.g, root.palette.text.b, 0.08)

    property bool shown: false

    function clear() { root.text = "" }

    onIsPresentedChanged: {
        if (!root.shown || !root.tracksPresentation) return
        if (field.activeFocus !== root.isPresented) {
            if (root.isPresented) field.forceActiveFocus()
            else field.focus = false
        }
    }
    Component.onCompleted: {
        if (root.tracksPresentation && root.isPresented) field.forceActiveFocus()
        root.shown = true
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        spacing: 6

        ToolButton {
            objectName: "paperSearch.glass"
            enabled: false
            flat: true
            focusPolicy: Qt.NoFocus
            background: null
            icon.name: SymbolIcons.name("magnifyingglass")
            Accessible.ignored: true
        }
        TextField {
            id: field
            objectName: root.identifier.length > 0 ? root.identifier : "paper-search"
            Layout.preferredWidth: root.placement === "toolbar" ? 200 : -1
            // In the toolbar the field takes the room its box is given (up to 200 points).
            Layout.fillWidth: true
            placeholderText: root.prompt
            text: root.text
            background: null
            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            Accessible.name: root.prompt
            onTextEdited: root.text = field.text
            onAccepted: root.submitted()
            // Escape clears the search and leaves the field; the focus stays with the field's box, so that a
            // further Escape goes on to the screen around it.
            Keys.onEscapePressed: event => {
                event.accepted = true
                if (root.text.length > 0) root.clear()
                root.forceActiveFocus()
            }
            onActiveFocusChanged: {
                if (!root.tracksPresentation) return
                if (root.isPresented !== field.activeFocus) root.isPresented = field.activeFocus
            }
        }
        ToolButton {
            objectName: "paperSearch.clear"
            visible: root.text.length > 0
            focusPolicy: Qt.NoFocus
            icon.name: SymbolIcons.name("xmark.circle.fill")
            flat: true
            Accessible.name: QuillarText.localized("reader.a11y.clear_find")
            onClicked: root.clear()
        }
    }
}

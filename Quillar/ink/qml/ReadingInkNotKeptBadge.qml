import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillar.Foundation
import Quillar.Ink
import Quillar.Settings

// The floating badge at the top of the reading column that says the stroke just written was not kept. It fills the
// area it is placed in, sits the badge at its top (below topInset), lets every touch through to the column, and
// shows while the notice does: sliding in from the top with a fade (0.15 s, easing out) and out again (0.3 s,
// easing in).
Item {
    id: root

    required property ReadingInkNotKeptNotice notice
    property real topInset: 0
    // Off for still renders, which want the end state at once.
    property bool animated: true
    readonly property bool dark: AppAppearanceStore.dark
    // The primary text colour of the appearance.
    readonly property color primary: dark ? "#f2f2f7" : "#1c1c1e"

    objectName: "reader.ink.not_kept.area"
    z: 10
    // Nothing here takes a press: touches pass through to the reading column.

    Component.onCompleted: root.notice.alertTarget = badge

    Item {
        id: badge

        objectName: "reader.ink.not_kept"
        // The badge travels its own height plus the inset, so that it enters from the top edge.
        property real travel: 0

        x: Math.round((root.width - width) / 2)
        y: root.topInset + travel
        width: Math.min(root.width - 2 * 24, 460, label.implicitWidth + 2 * 14)
        height: label.implicitHeight + 2 * 9
        opacity: 0
        visible: opacity > 0

        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.notice.text
        Accessible.ignored: !root.notice.isShown

        // A soft shadow below the badge: black at 15 %, spread 8, 2 down.
        Repeater {
            model: 4
            Rectangle {
                required property int index
                x: -2 * (index + 1)
                y: 2 - 2 * (index + 1)
                width: parent.width + 4 * (index + 1)
                height: parent.height + 4 * (index + 1)
                radius: 14 + 2 * (index + 1)
                color: Qt.rgba(0, 0, 0, 0.15 / 4)
            }
        }

        // The regular material: the window's colour, slightly translucent, with a hairline edge.
        Rectangle {
            anchors.fill: parent
            radius: 14
            color: root.dark ? Qt.rgba(0.17, 0.17, 0.18, 0.94) : Qt.rgba(0.98, 0.98, 0.98, 0.94)
            border.color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.12)
            border.width: 1
        }

        Item {
            id: label

            x: 14
            y: 9
            readonly property real spacing: 6
            // Wraps on the badge's width; grows downwards only.
            readonly property real textWidth: Math.min(message.implicitWidth,
                                                       Math.max(0, Math.min(root.width - 2 * 24, 460) - 2 * 14
                                                                - icon.width - spacing))
            implicitWidth: icon.width + spacing + textWidth
            implicitHeight: Math.max(icon.height, message.height)
            width: implicitWidth
            height: implicitHeight

            IconImage {
                id: icon
                name: SymbolIcons.name("exclamationmark.circle")
                sourceSize.width: 16
                sourceSize.height: 16
                width: 16
                height: 16
                color: root.primary
                anchors.verticalCenter: parent.verticalCenter
                Accessible.ignored: true
            }

            Label {
                id: message
                x: icon.width + label.spacing
                anchors.verticalCenter: parent.verticalCenter
                width: label.textWidth
                text: root.notice.text
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: 13  // footnote
                font.weight: Font.Medium
                color: root.primary
                Accessible.ignored: true  // the badge speaks as one element
            }
        }

        states: State {
            name: "shown"
            when: root.notice.isShown
            PropertyChanges {
                badge.opacity: 1
                badge.travel: 0
            }
        }
        Component.onCompleted: travel = -(height + root.topInset)

        transitions: [
            Transition {
                to: "shown"
                enabled: root.animated
                NumberAnimation {
                    properties: "opacity,travel"
                    duration: 150
                    easing.type: Easing.OutQuad
                }
            },
            Transition {
                from: "shown"
                enabled: root.animated
                NumberAnimation {
                    properties: "opacity,travel"
                    duration: 300
                    easing.type: Easing.InQuad
                }
            }
        ]
    }
}

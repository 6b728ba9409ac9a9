pragma ComponentBehavior: Bound

import QtQuick
import Quillar.Foundation

// A card floating over a dimmed backdrop (on a window narrower than 500 points the card is the whole window).
// Children go into the card; like every view they read `LayoutScale.scale`.
Item {
    id: root

    property bool interactionBlocked: false
    property real insetTop: 0
    property real insetBottom: 0
    property real insetLeading: 0
    property real insetTrailing: 0
    readonly property alias dark: card.dark
    default property alias content: cardContent.data

    signal backdropTapped()

    ModalCardModel {
        id: card
        containerWidth: root.width
        containerHeight: root.height
        insetTop: root.insetTop
        insetBottom: root.insetBottom
        insetLeading: root.insetLeading
        insetTrailing: root.insetTrailing
        interactionBlocked: root.interactionBlocked
        onBackdropTapped: root.backdropTapped()
    }

    Rectangle {
        objectName: "modalCard.backdrop"
        anchors.fill: parent
        color: "black"
        opacity: card.backdropOpacity

        TapHandler {
            onTapped: card.tapBackdrop()
        }
    }

    Item {
        id: frame
        objectName: "modalCard.card"
        x: card.outerHorizontal + (root.width - 2 * card.outerHorizontal - width) / 2
        y: card.outerTop + (root.height - card.outerTop - card.outerBottom - height) / 2
        width: card.cardWidth
        height: card.cardHeight

        // A soft shadow below the card, offset downwards, in a few widening rings.
        Repeater {
            model: card.shadowOpacity > 0 ? 6 : 0
            delegate: Rectangle {
                required property int index
                readonly property real spread: (index + 1) * card.shadowRadius / 12
                x: -spread
                y: card.shadowOffsetY - spread
                width: frame.width + 2 * spread
                height: frame.height + 2 * spread
                radius: card.cornerRadius + spread
                color: "black"
                opacity: card.shadowOpacity / 6 * (1 - index / 6)
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: card.cornerRadius
            color: card.dark ? "#1c1c1e" : "#ffffff"
            clip: true

            // Touches on the card stay on the card.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
            }

            // The sheet follows the appearance choice, not only the desktop's.
            Item {
                id: cardContent
                anchors.fill: parent
                // Colours for the enabled groups only, and dimmed text for disabled controls: a colour set on the
                // palette as a whole would make disabled controls look enabled.
                palette.active.window: card.dark ? "#1c1c1e" : "#ffffff"
                palette.inactive.window: card.dark ? "#1c1c1e" : "#ffffff"
                palette.disabled.window: card.dark ? "#1c1c1e" : "#ffffff"
                palette.active.windowText: card.dark ? "#f2f2f7" : "#1c1c1e"
                palette.inactive.windowText: card.dark ? "#f2f2f7" : "#1c1c1e"
                palette.disabled.windowText: card.dark ? "#636366" : "#aeaeb2"
                palette.active.base: card.dark ? "#2c2c2e" : "#ffffff"
                palette.inactive.base: card.dark ? "#2c2c2e" : "#ffffff"
                palette.disabled.base: card.dark ? "#2c2c2e" : "#ffffff"
                palette.active.text: card.dark ? "#f2f2f7" : "#1c1c1e"
                palette.inactive.text: card.dark ? "#f2f2f7" : "#1c1c1e"
                palette.disabled.text: card.dark ? "#636366" : "#aeaeb2"
                palette.active.button: card.dark ? "#3a3a3c" : "#f2f2f7"
                palette.inactive.button: card.dark ? "#3a3a3c" : "#f2f2f7"
                palette.disabled.button: card.dark ? "#3a3a3c" : "#f2f2f7"
                palette.active.buttonText: card.dark ? "#f2f2f7" : "#1c1c1e"
                palette.inactive.buttonText: card.dark ? "#f2f2f7" : "#1c1c1e"
                palette.disabled.buttonText: card.dark ? "#636366" : "#aeaeb2"
                anchors.topMargin: card.innerTop
                anchors.bottomMargin: card.innerBottom
            }
        }
    }

    // While blocked, neither the backdrop nor the card takes input.
    MouseArea {
        anchors.fill: parent
        enabled: root.interactionBlocked
        visible: enabled
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
    }
}

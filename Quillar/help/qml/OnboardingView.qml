import QtQuick
import QtQuick.Controls
import Quillar.Foundation
import Quillar.Help

// The first-run page until the full onboarding exists: a greeting and one button that completes onboarding.
Rectangle {
    id: root

    color: palette.window

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 460)
        spacing: 18

        Button {
            anchors.horizontalCenter: parent.horizontalCenter
            display: AbstractButton.IconOnly
            flat: true
            background: null
            focusPolicy: Qt.NoFocus
            icon.name: SymbolIcons.name("books.vertical")
            icon.width: 64
            icon.height: 64
        }
        Label {
            objectName: "onboarding.title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: QuillarText.localized("onboarding.standin.title")
            font.pixelSize: 28
            font.weight: Font.DemiBold
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: QuillarText.localized("onboarding.standin.body")
            opacity: 0.75
            font.pixelSize: 15
        }
        Button {
            objectName: "onboarding.start"
            anchors.horizontalCenter: parent.horizontalCenter
            highlighted: true
            text: QuillarText.localized("onboarding.standin.start")
            onClicked: OnboardingStore.complete()
        }
    }
}

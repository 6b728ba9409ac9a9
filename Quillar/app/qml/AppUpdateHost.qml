import QtQuick
import QtQuick.Controls
import Quillar.Foundation

// The update prompts over the application, laid over the root view's content: the required screen, the
// in-place update's progress above it, and the recommendation alert. Shown, it starts a check (and another each
// time the application becomes active again).
Item {
    id: root

    required property var presenter
    required property var renovix
    readonly property bool showsRequiredScreen: root.presenter?.isRequired ?? false
    readonly property bool showsOverlay: (root.renovix?.phaseName ?? "idle") !== "idle"

    AppUpdateRequiredScreen {
        objectName: "appUpdate.requiredScreen"
        anchors.fill: parent
        presenter: root.presenter
        opacity: root.showsRequiredScreen ? 1 : 0
        visible: root.showsRequiredScreen || opacity > 0
        Behavior on opacity {
            NumberAnimation {
                duration: 200
            }
        }
    }

    MacRenovixUpdateOverlay {
        objectName: "appUpdate.overlay"
        anchors.fill: parent
        renovix: root.renovix
        opacity: root.showsOverlay ? 1 : 0
        visible: root.showsOverlay || opacity > 0
        onOpenSite: root.presenter?.openUpdatePage()
        Behavior on opacity {
            NumberAnimation {
                duration: 200
            }
        }
    }

    Dialog {
        id: alert
        objectName: "appUpdate.alert"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(420, root.width - 32)
        modal: true
        closePolicy: Popup.CloseOnEscape
        title: QuillarText.localized("update.available.title")
        visible: root.presenter?.showsRecommendation ?? false
        DialogPaletteFollower {
            dialog: alert
        }

        Label {
            objectName: "appUpdate.alert.message"
            width: parent.width
            wrapMode: Text.WordWrap
            text: root.presenter?.recommendationMessage ?? ""
        }

        footer: DialogButtonBox {
            Button {
                objectName: "appUpdate.alert.update"
                text: root.presenter?.updateButtonTitle ?? ""
                highlighted: true
                onClicked: root.presenter?.performUpdate(false)
            }
            Button {
                objectName: "appUpdate.alert.later"
                text: QuillarText.localized("update.later")
                onClicked: root.presenter?.later()
            }
        }

        // Closed any other way (Escape): the alert is down.
        onClosed: {
            if (root.presenter)
                root.presenter.showsRecommendation = false
        }
    }

    Component.onCompleted: root.presenter?.hostShown()
}

import QtQuick
import QtQuick.Controls
import Quillar.Help

// The hint centre's banner at the bottom of the window, while a hint is on screen.
Item {
    id: root

    visible: HintCenter.isShowingHint

    Pane {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        visible: root.visible

        Label {
            text: HintCenter.hintText
        }
    }
}

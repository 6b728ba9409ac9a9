import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation
import Quillar.Help

// The hint centre's banner at the bottom of the window, while a hint is on screen; OK closes it for good.
Item {
    id: root

    visible: HintCenter.isShowingHint

    Pane {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        visible: root.visible

        RowLayout {
            spacing: 16

            Label {
                text: HintCenter.hintText
                wrapMode: Text.Wrap
                Layout.maximumWidth: 320
            }

            Button {
                text: QuillarText.localized("common.ok")
                onClicked: HintCenter.close()
            }
        }
    }
}

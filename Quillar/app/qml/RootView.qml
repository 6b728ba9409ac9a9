import QtQuick
import QtQuick.Controls
import Quillar.App
import Quillar.Foundation
import Quillar.Help
import Quillar.Zozudu

// The window's content: onboarding, then a plain background while the session decides whether a user is signed
// in, then the library, cross-faded; over them the account-leave overlay, the hint banner, the backup alerts and
// the terms sheet. `library` and `updateHost` are slots their screens fill; the update host covers everything.
Item {
    id: root

    // The library screen (empty until it exists).
    property Component library: null
    // The update prompts; laid over all of the root view's content, overlays and alerts.
    property Component updateHost: null
    // The update presenter (AppUpdatePresenter) behind the host: a closed recommendation asks the what's-new
    // presenter again.
    property var updatePresenter: null
    readonly property alias model: rootModel

    RootViewModel {
        id: rootModel
    }

    Component.onCompleted: rootModel.appear()

    Connections {
        target: root.updatePresenter
        function onShowsRecommendationChanged() {
            if (!root.updatePresenter.showsRecommendation)
                rootModel.schedulePresentWhatsNew()
        }
    }
    Component.onDestruction: rootModel.disappear()

    component Layer: Item {
        id: layer
        property bool current
        property int fadeMilliseconds
        anchors.fill: parent
        opacity: current ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation {
                duration: layer.fadeMilliseconds
                easing.type: Easing.InOutQuad
            }
        }
    }

    Layer {
        objectName: "root.onboarding"
        current: rootModel.content === RootViewModel.Onboarding
        fadeMilliseconds: rootModel.fadeMilliseconds

        Loader {
            anchors.fill: parent
            active: parent.visible
            source: Qt.resolvedUrl("qrc:/Quillar/Help/OnboardingView.qml")
        }
    }

    Layer {
        objectName: "root.blank"
        current: rootModel.content === RootViewModel.Blank
        fadeMilliseconds: rootModel.fadeMilliseconds

        Rectangle {
            anchors.fill: parent
            color: root.palette.window
        }
    }

    Layer {
        objectName: "root.library"
        current: rootModel.content === RootViewModel.Library
        fadeMilliseconds: rootModel.fadeMilliseconds

        Rectangle {
            anchors.fill: parent
            color: root.palette.window
        }
        Loader {
            objectName: "root.librarySlot"
            anchors.fill: parent
            active: parent.visible && root.library !== null
            sourceComponent: root.library
        }
    }

    AccountLeaveSyncOverlay {
        anchors.fill: parent
    }

    HintBannerOverlay {
        anchors.fill: parent
    }

    // An alert with one button that closes it. In the window's own item tree (not a popup), so that an appearance
    // change reaches it while it is open.
    component Alert: Item {
        id: alert
        property string title
        property string message
        signal closed()

        anchors.fill: parent

        Rectangle {
            anchors.fill: parent
            color: "#66000000"
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true
        }
        Rectangle {
            anchors.centerIn: parent
            width: Math.min(380, alert.width - 40)
            height: column.implicitHeight + 40
            radius: 10
            color: alert.palette.window
            border.color: alert.palette.mid

            Column {
                id: column
                anchors.fill: parent
                anchors.margins: 20
                spacing: 12

                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: alert.title
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: alert.message
                }
                Button {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: QuillarText.localized("common.ok")
                    onClicked: alert.closed()
                }
            }
        }
    }

    Alert {
        objectName: "root.restoreAlert"
        visible: rootModel.showsRestoreAlert
        title: rootModel.restoreAlertTitle
        message: rootModel.restoreAlertMessage
        onClosed: rootModel.closeRestoreAlert()
    }

    Alert {
        objectName: "root.quotaAlert"
        visible: rootModel.showsQuotaAlert && !rootModel.showsRestoreAlert
        title: rootModel.quotaAlertTitle
        message: rootModel.quotaAlertMessage
        onClosed: rootModel.closeQuotaAlert()
    }

    // The terms sheet cannot be dismissed: no backdrop tap or key closes it; only accepting makes it go away. It
    // lies in the window's own item tree so that an appearance change reaches it while it is open.
    Item {
        id: termsSheet
        objectName: "root.termsSheet"
        anchors.fill: parent
        visible: rootModel.showsTermsSheet

        Rectangle {
            anchors.fill: parent
            color: "#66000000"
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true
        }
        Rectangle {
            anchors.centerIn: parent
            width: sheet.implicitWidth + 48
            height: sheet.implicitHeight + 48
            radius: 10
            color: root.palette.window
            border.color: root.palette.mid

            TermsConsentSheet {
                id: sheet
                anchors.fill: parent
                anchors.margins: 24
                termsChanged: rootModel.termsChanged
                statement: rootModel.termsStatement
                onAccepted: rootModel.acceptTerms()
            }
        }
    }

    Loader {
        objectName: "root.updateHostSlot"
        anchors.fill: parent
        z: 10
        active: root.updateHost !== null
        sourceComponent: root.updateHost
    }
}

import QtQuick
import QtQuick.Controls
import Quillar.Reader
import Quillar.Settings

// qmllint disable unqualified

// The sidebar frame on its own, as the reader shows it beside a paper: close button, picker and the outline tab.
Rectangle {
    id: host

    property string tab: "outline"
    readonly property bool dark: AppAppearanceStore.dark

    width: 320
    height: 520
    color: host.dark ? "#1c1c1e" : "#ffffff"

    ReaderSectionsController {
        id: controller
    }

    ReaderSectionGrab {
        id: grab
        controller: controller
        section: "sidebar"
        label: "Sidebar"
        leftOfMain: true
    }

    ReaderSidebarView {
        objectName: "frame.sidebar"
        anchors.fill: parent
        sidebarWidth: host.width
        tab: host.tab
        sectionGrab: grab
        closeAction: function() {}
        onTabChosen: tab => host.tab = tab
        outline: Component {
            ListView {
                model: ["1 Introduction", "2 Related work", "2.1 Reading on screens", "3 Method", "4 Results",
                        "5 Discussion", "References"]
                spacing: 2
                delegate: ItemDelegate {
                    id: heading
                    required property string modelData
                    width: ListView.view.width
                    contentItem: Label {
                        text: heading.modelData
                        textFormat: Text.PlainText
                        color: host.dark ? "#f2f2f7" : "#1c1c1e"
                    }
                    background: null
                }
            }
        }
    }
}

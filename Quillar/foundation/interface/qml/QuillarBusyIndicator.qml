import QtQuick
import QtQuick.Controls

// The one spinner of the application. Fusion's indicator keeps its rotation going while it is visible, even when
// it is not running, and while it is running even under a hidden parent: either way the window redraws at its
// full rate with nothing changing. This one spins only while work is under way and it is really on screen; when
// idle it keeps its place in a layout and draws nothing.
BusyIndicator {
    id: control

    // Work is under way.
    property bool active: false

    // `visible` reads the effective visibility: false under a hidden parent too.
    running: control.active && control.visible

    Binding {
        target: control.contentItem
        property: "visible"
        value: control.running
    }
}

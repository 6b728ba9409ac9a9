import QtQuick

Text {
    wrapMode: Text.Wrap
}

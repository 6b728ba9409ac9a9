// A bare PDF pane on its own (the reader's view of a paper): one document, vertical and continuous, at fit. The test
// window of `quillar --pdf-pane FILE` until the reader screen shows papers.
import QtQuick
import Quillar.Reader

Item {
    id: root

    property url source

    SoftDarkAwarePDFView {
        id: pane
        objectName: "pdfPane"
        anchors.fill: parent
        source: root.source
        displayMode: PDFPaneItem.SinglePageContinuous
        displayDirection: PDFPaneItem.Vertical
        autoScales: true
        focus: true
    }

    // A document that could not be opened says why (the test window has no other place to say it).
    Text {
        objectName: "pdfPaneError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 560)
        visible: pane.errorString !== ""
        text: pane.errorString
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: "#555555"
    }
}

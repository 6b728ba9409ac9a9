#pragma once
// The context menu of a reading surface: once attached to a PDF pane it takes the pane's secondary clicks (and the
// Menu key, at the pointer when it is over the pane, else at the pane's centre), asks its provider for the menu at
// that point and shows it there. A provider that answers none shows nothing (it may have acted on the click
// itself). One per pane: attaching again answers the one attached first. Main thread only.
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>
#include <optional>

#include "Quillar/reader/pdfpane/menu/PDFPaneMenu.h"

namespace quillar {

class PDFPaneItem;

class PointerContextMenu : public QObject {
    Q_OBJECT

public:
    using Provider = std::function<std::optional<PDFPaneMenu>(QPointF)>;
    static constexpr const char* menuIdentifier = "com.quillar.zozudu.pointer.context";

    // The menu attached to the view, made with the provider when there is none; sets the view's
    // contextMenuAttached, so that its secondary clicks come here rather than selecting a word.
    static PointerContextMenu* attached(PDFPaneItem& view, Provider provider);
    // The one attached to the view, if any.
    static PointerContextMenu* of(const PDFPaneItem& view);

    // What a secondary click at the point does: the provider's menu shown there; whether one was shown.
    bool requestMenu(QPointF point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PointerContextMenu(PDFPaneItem& view, Provider provider);

    QPointer<PDFPaneItem> view_;
    Provider provider_;
};

}  // namespace quillar

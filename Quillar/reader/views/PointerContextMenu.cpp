#include "Quillar/reader/views/PointerContextMenu.h"

#include <QCursor>
#include <QKeyEvent>
#include <QQuickWindow>

#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"

namespace quillar {

namespace {

constexpr const char* attachedName = "quillar.pointerContextMenu";

}  // namespace

PointerContextMenu* PointerContextMenu::of(const PDFPaneItem& view) {
    return view.findChild<PointerContextMenu*>(QString::fromLatin1(attachedName), Qt::FindDirectChildrenOnly);
}

PointerContextMenu* PointerContextMenu::attached(PDFPaneItem& view, Provider provider) {
    if (PointerContextMenu* existing = of(view)) return existing;
    auto* menu = new PointerContextMenu(view, std::move(provider));
    view.setContextMenuAttached(true);
    return menu;
}

PointerContextMenu::PointerContextMenu(PDFPaneItem& view, Provider provider)
    : QObject(&view), view_(&view), provider_(std::move(provider)) {
    setObjectName(QString::fromLatin1(attachedName));
    connect(&view, &PDFPaneItem::contextMenuRequested, this, [this](QPointF point) { requestMenu(point); });
    view.installEventFilter(this);
}

bool PointerContextMenu::requestMenu(QPointF point) {
    if (!view_ || !provider_) return false;
    std::optional<PDFPaneMenu> menu = provider_(point);
    if (!menu || menu->isEmpty()) return false;
    auto* surface = qobject_cast<SoftDarkAwarePDFView*>(view_.data());
    return surface && surface->showMenu(std::move(*menu), point, menuIdentifier);
}

bool PointerContextMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_ || event->type() != QEvent::KeyPress) return false;
    if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Menu) return false;
    QPointF point(view_->width() / 2, view_->height() / 2);
    if (view_->window()) {
        const QPointF cursor = view_->mapFromGlobal(QCursor::pos(view_->window()->screen()));
        if (view_->contains(cursor)) point = cursor;
    }
    requestMenu(point);
    event->accept();
    return true;
}

}  // namespace quillar

// The diagnostics snapshot of a pane two seconds after its view was made: how big the view and its document are,
// which page shows, and what the shown pages carry. Sizes come from the page boxes of an outside file, so they are
// clamped before they become integers.
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"

#include <QColor>
#include <QVariant>
#include <cstdio>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/pdf/glyphs/PageGlyphJoin.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

namespace {

std::string integer(double value) { return std::to_string(clampedInteger(value)); }

std::string sizeText(double width, double height) { return integer(width) + "x" + integer(height); }

std::string fixed(const char* format, double value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string describeOverlaySubview(const QQuickItem& item) {
    std::string text = item.metaObject()->className();
    if (const auto colon = text.rfind("::"); colon != std::string::npos) text.erase(0, colon + 2);
    if (!item.isVisible()) text += "/hidden";
    text += "/a" + fixed("%.1f", item.opacity());
    const QVariant background = item.property("color");
    if (background.isValid() && background.canConvert<QColor>() && background.value<QColor>().alphaF() >= 1)
        text += "/opaqueBG";
    return text;
}

std::string describePageView(const PDFPaneScene::Page& page, const QQuickItem* host) {
    std::string text = sizeText(page.size.width() * page.scale, page.size.height() * page.scale) + "@" +
                       integer(page.origin.y()) + "[";
    if (host) {
        const QList<QQuickItem*> children = host->childItems();
        for (int i = 0; i < children.size(); ++i) {
            if (i) text += ',';
            text += describeOverlaySubview(*children[i]);
        }
    }
    return text + "]";
}

}  // namespace

std::vector<std::string> Coordinator::installSnapshotLines() const {
    PDFPaneItem* view = pdfView;
    if (!view) return {};
    const bool hasDocument = view->document().has_value();
    const Size content = hasDocument ? view->viewport().contentSize() : Size{};
    std::vector<std::string> lines;
    lines.push_back("t+2s bounds=" + sizeText(view->width(), view->height()) +
                    " pages=" + std::to_string(hasDocument ? view->pageCount() : -1) +
                    " page=" + std::to_string(hasDocument ? view->currentPageIndex() : -1) +
                    " docView=" + sizeText(content.width, content.height) + " scale=" + fixed("%.2f", view->scaleFactor()) +
                    " hidden=" + (view->isVisible() ? "false" : "true") +
                    " window=" + (view->window() ? "true" : "false"));
    if (!hasDocument) return lines;
    const auto& pages = view->scene().pages;
    std::string second = "t+2s pageViews=" + std::to_string(pages.size()) +
                         " softDark=" + (softDarkEnabledHere() ? "true" : "false");
    const std::vector<std::string> states = softDarkPageStates();
    if (!states.empty()) {
        second += " [";
        for (std::size_t i = 0; i < states.size(); ++i) {
            if (i) second += ' ';
            second += states[i];
        }
        second += "]";
    }
    for (std::size_t i = 0; i < pages.size() && i < 3; ++i) {
        second += i ? " · " : " ";
        second += describePageView(pages[i], view->overlayHost(pages[i].index));
    }
    lines.push_back(std::move(second));
    return lines;
}

void Coordinator::logInstallSnapshot() {
    for (const std::string& line : installSnapshotLines()) DiagnosticsLog::append("pdf-pane", line);
}

}  // namespace quillar

// Text selection, copying, and links. Links lead only where it is safe: a destination in the document, or on a click
// a web or mail address that the desktop's opener may take (http, https, mailto); the app's own schemes, files and
// every other action a page may carry are never followed from page content.
#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>
#include <exception>
#include <type_traits>
#include <variant>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/interface/WebLinks.h"
#include "Quillar/foundation/interface/models/WebLinkOpener.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"

namespace quillar {

void PDFPaneItem::setCurrentSelection(std::optional<platform::PDFSelection> selection) {
    if (selection && selection->isEmpty()) selection.reset();
    const bool same = selection == selection_;
    selection_ = std::move(selection);
    if (!same) refreshSelectionRects();
    emit selectionChanged();
}

void PDFPaneItem::setCurrentSelectionColor(std::optional<QColor> color) {
    selectionColor_ = std::move(color);
    refreshSelectionRects();
}

void PDFPaneItem::clearSelection() {
    selectionColor_.reset();
    setCurrentSelection(std::nullopt);
}

void PDFPaneItem::setHighlightedSelections(std::vector<PDFPaneHighlight> highlights) {
    highlights_ = std::move(highlights);
    refreshSelectionRects();
}

QString PDFPaneItem::selectedText() const {
    return selection_ ? QString::fromStdU16String(selection_->string()) : QString();
}

void PDFPaneItem::copy() {
    const QString text = selectedText();
    if (text.isEmpty()) return;
    QGuiApplication::clipboard()->setText(text);
}

// From one caret to another, over as many pages as lie between: the rest of the first page, whole pages, and the
// start of the last.
std::optional<platform::PDFSelection> PDFPaneItem::selectionBetween(const PDFPagePoint& from,
                                                                     const PDFPagePoint& to) const {
    if (!document_) return std::nullopt;
    const auto pageSpace = [&](int page, Point display) {
        return geometries_[static_cast<std::size_t>(page)].pagePoint(display);
    };
    try {
        if (from.pageIndex == to.pageIndex)
            return document_->page(static_cast<std::size_t>(from.pageIndex))
                .selection(pageSpace(from.pageIndex, from.point), pageSpace(to.pageIndex, to.point));
        const PDFPagePoint& first = from.pageIndex < to.pageIndex ? from : to;
        const PDFPagePoint& last = from.pageIndex < to.pageIndex ? to : from;
        std::optional<platform::PDFSelection> result;
        const auto add = [&](std::optional<platform::PDFSelection> part) {
            if (!part) return;
            if (result) result->add(*part);
            else result = std::move(part);
        };
        const Size firstSize = viewport_.layout().displaySize(first.pageIndex);
        add(document_->page(static_cast<std::size_t>(first.pageIndex))
                .selection(pageSpace(first.pageIndex, first.point),
                           pageSpace(first.pageIndex, {firstSize.width, firstSize.height})));
        for (int page = first.pageIndex + 1; page < last.pageIndex; ++page)
            add(document_->page(static_cast<std::size_t>(page)).selectionForAll());
        add(document_->page(static_cast<std::size_t>(last.pageIndex))
                .selection(pageSpace(last.pageIndex, {0, 0}), pageSpace(last.pageIndex, last.point)));
        return result;
    } catch (const std::exception& error) {
        DiagnosticsLog::appendFailure("pdf-pane", "selection failed", error.what());
        return std::nullopt;
    }
}

void PDFPaneItem::selectTo(Point viewPoint) {
    if (!selectionAnchor_) return;
    const auto to = viewport_.pagePoint(viewPoint, true);
    if (!to) return;
    setCurrentSelection(selectionBetween(*selectionAnchor_, *to));
}

void PDFPaneItem::selectWordAt(Point viewPoint) {
    const auto at = viewport_.pagePoint(viewPoint, false);
    if (!document_ || !at) return;
    selectionColor_.reset();
    try {
        setCurrentSelection(document_->page(static_cast<std::size_t>(at->pageIndex))
                                .wordSelection(geometries_[static_cast<std::size_t>(at->pageIndex)].pagePoint(at->point)));
    } catch (const std::exception& error) {
        DiagnosticsLog::appendFailure("pdf-pane", "word selection failed", error.what());
    }
}

const std::vector<platform::PDFLink>& PDFPaneItem::links(int pageIndex) const {
    auto found = links_.find(pageIndex);
    if (found != links_.end()) return found->second;
    std::vector<platform::PDFLink> read;
    try {
        if (document_) read = document_->page(static_cast<std::size_t>(pageIndex)).links();
    } catch (const std::exception& error) {
        DiagnosticsLog::appendFailure("pdf-pane", "links not read", error.what());
    }
    return links_[pageIndex] = std::move(read);
}

std::optional<platform::PDFLink> PDFPaneItem::linkAt(Point viewPoint) const {
    const auto at = viewport_.pagePoint(viewPoint, false);
    if (!document_ || !at) return std::nullopt;
    const Point pagePoint = geometries_[static_cast<std::size_t>(at->pageIndex)].pagePoint(at->point);
    const auto& pageLinks = links(at->pageIndex);
    // The last link in the file's order lies on top.
    for (auto link = pageLinks.rbegin(); link != pageLinks.rend(); ++link)
        if (link->rect.contains(pagePoint)) return *link;
    return std::nullopt;
}

void PDFPaneItem::follow(const platform::PDFLink& link) {
    std::visit(
        [this](const auto& target) {
            using Target = std::decay_t<decltype(target)>;
            if constexpr (std::is_same_v<Target, platform::PDFDestination>) {
                goTo(target);
            } else if constexpr (std::is_same_v<Target, platform::PDFLink::URI>) {
                if (!platform::PDFLink::isOpenableURI(target.text) || !isOpenableWebLink(target.text)) {
                    // Only the scheme: the rest of an address may carry what the log should not.
                    const auto colon = target.text.find(':');
                    DiagnosticsLog::appendFailure("pdf-pane", "link not followed",
                                                  colon == std::string::npos ? "" : target.text.substr(0, colon));
                    return;
                }
                WebLinkOpener::openWebLink(QUrl(QString::fromStdString(target.text)));
            }
        },
        link.target);
}

}  // namespace quillar

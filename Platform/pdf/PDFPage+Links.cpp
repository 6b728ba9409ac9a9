#include "Platform/pdf/PDFPage.h"
#include "Platform/pdf/PDFPageHandle.h"

#include <algorithm>
#include <cctype>

namespace quillar::platform {

namespace {

// poppler lists a page's links and fields last first.
template <typename Mapping>
std::vector<const Mapping*> inFileOrder(GList* list) {
    std::vector<const Mapping*> result;
    for (GList* item = list; item; item = item->next) result.push_back(static_cast<const Mapping*>(item->data));
    std::reverse(result.begin(), result.end());
    return result;
}

}  // namespace

bool PDFLink::isOpenableURI(std::string_view uri) {
    const auto colon = uri.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(uri.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme == "mailto") return colon + 1 < uri.size();
    // A web address names a host: "https://" alone, or "https:relative", leads nowhere.
    if (scheme != "http" && scheme != "https") return false;
    const std::string_view rest = uri.substr(colon + 1);
    return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/';
}

std::vector<PDFLink> PDFPage::links() const {
    std::lock_guard guard(document_->lock);
    PDFPageHandle page(*document_, index_);
    std::vector<PDFLink> links;
    if (!page.get()) return links;
    const PDFPageGeometry geometry = pageGeometry(*document_, page.get(), index_);
    GList* mappings = poppler_page_get_link_mapping(page.get());
    for (const PopplerLinkMapping* mapping : inFileOrder<PopplerLinkMapping>(mappings)) {
        PDFLink link{pageRectOfLinkArea(geometry, mapping->area), PDFLink::Ignored{}};
        if (link.rect.isNull()) continue;
        const PopplerAction* action = mapping->action;
        if (action && action->type == POPPLER_ACTION_GOTO_DEST) {
            auto destination = readDestination(*document_, action->goto_dest.dest);
            if (!destination) continue;
            link.target = *destination;
        } else if (action && action->type == POPPLER_ACTION_URI && action->uri.uri && *action->uri.uri) {
            link.target = PDFLink::URI{action->uri.uri};
        }
        // Launch, JavaScript, GoToR and every other action stay ignored: nothing may run them.
        links.push_back(std::move(link));
    }
    poppler_page_free_link_mapping(mappings);
    return links;
}

std::vector<Rect> PDFPage::formWidgetRects() const {
    std::lock_guard guard(document_->lock);
    PDFPageHandle page(*document_, index_);
    std::vector<Rect> rects;
    if (!page.get()) return rects;
    const PDFPageGeometry geometry = pageGeometry(*document_, page.get(), index_);
    GList* mappings = poppler_page_get_form_field_mapping(page.get());
    for (const PopplerFormFieldMapping* mapping : inFileOrder<PopplerFormFieldMapping>(mappings)) {
        Rect rect = pageRectOfBoxArea(geometry, mapping->area);
        if (!rect.isNull()) rects.push_back(rect);
    }
    poppler_page_free_form_field_mapping(mappings);
    return rects;
}

}  // namespace quillar::platform

#include "Quillar/library/catalog/list/LibrarySortOrder.h"

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

const std::array<LibrarySortOrder, 5>& allLibrarySortOrders() {
    static constexpr std::array<LibrarySortOrder, 5> all{LibrarySortOrder::title, LibrarySortOrder::addedNewest,
                                                         LibrarySortOrder::yearNewest, LibrarySortOrder::modifiedNewest,
                                                         LibrarySortOrder::citationsMost};
    return all;
}

std::string_view rawValue(LibrarySortOrder order) {
    switch (order) {
        case LibrarySortOrder::title: return "title";
        case LibrarySortOrder::addedNewest: return "addedNewest";
        case LibrarySortOrder::yearNewest: return "yearNewest";
        case LibrarySortOrder::modifiedNewest: return "modifiedNewest";
        case LibrarySortOrder::citationsMost: return "citationsMost";
    }
    return "title";
}

std::optional<LibrarySortOrder> enumFromRawValue(std::type_identity<LibrarySortOrder>, std::string_view raw) {
    for (LibrarySortOrder order : allLibrarySortOrders())
        if (rawValue(order) == raw) return order;
    return std::nullopt;
}

std::string labelKey(LibrarySortOrder order) {
    switch (order) {
        case LibrarySortOrder::title: return "library.sort.title";
        case LibrarySortOrder::addedNewest: return "library.sort.added";
        case LibrarySortOrder::yearNewest: return "library.sort.year";
        case LibrarySortOrder::modifiedNewest: return "library.sort.modified";
        case LibrarySortOrder::citationsMost: return "library.sort.citations";
    }
    return "library.sort.title";
}

std::string localizedLabel(LibrarySortOrder order) { return L10nCatalog::localizedText(labelKey(order)); }

}  // namespace quillar

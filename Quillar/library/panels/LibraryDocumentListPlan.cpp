#include "Quillar/library/panels/LibraryDocumentListPlan.h"

#include <algorithm>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/library/catalog/list/LibraryDocumentWindow.h"

namespace quillar {

LibraryDocumentListPlan LibraryDocumentListPlan::make(const Facts& facts) {
    LibraryDocumentListPlan plan;
    // The footer belongs to the section, not to its rows.
    plan.showsTrashFooter = facts.inTrash && !facts.isSwitchingScope;
    if (facts.isSwitchingScope || (facts.isLoading && !facts.hasDocuments)) {
        plan.showsPlaceholder = true;
        return plan;
    }
    plan.showsStatusBar = !facts.inTrash;
    if (facts.visibleCount <= 0) {
        plan.showsEmptyState = true;
        return plan;
    }
    plan.shownCount = std::min(std::max(facts.limit, 0), facts.visibleCount);
    if (plan.shownCount < facts.visibleCount) {
        plan.sentinelIndex = std::max(0, plan.shownCount - LibraryDocumentWindow::triggerDistance);
        plan.showsLoadingRow = true;
    }
    return plan;
}

LibraryDocumentListPlan::EmptyState LibraryDocumentListPlan::emptyState(
    const std::string& searchQuery, const std::optional<LibraryReadingStatus>& status,
    const LibraryCollectionFilter& filter, bool isSignedIn, bool isSyntheticFixture, bool catalogIsEmpty) {
    // Signed out with no papers at all, no search or filter could find one: say how to get papers.
    if (!isSignedIn && !isSyntheticFixture && catalogIsEmpty) return {"library.empty.signed_out", std::nullopt};
    const auto trimmed = trimmingWhitespaceAndNewlines(std::string_view(searchQuery));
    if (!trimmed.empty()) return {"library.empty.search", trimmed};
    if (status) {
        switch (*status) {
        case LibraryReadingStatus::unread: return {"library.empty.status.unread", std::nullopt};
        case LibraryReadingStatus::inProgress: return {"library.empty.status.in_progress", std::nullopt};
        case LibraryReadingStatus::read: return {"library.empty.status.read", std::nullopt};
        }
    }
    if (filter.kind() == LibraryCollectionFilter::Kind::unread) return {"library.empty.unread", std::nullopt};
    if (filter.kind() == LibraryCollectionFilter::Kind::inProgress) return {"library.empty.in_progress", std::nullopt};
    if (!isSignedIn && !isSyntheticFixture) return {"library.empty.signed_out", std::nullopt};
    return {"library.empty.scope", std::nullopt};
}

std::string LibraryDocumentListPlan::emptyStateText(const EmptyState& state) {
    if (state.argument) return L10nCatalog::formattedText(state.key, {*state.argument});
    return L10nCatalog::localizedText(state.key);
}

}  // namespace quillar

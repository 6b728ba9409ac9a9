#include "Quillar/library/catalog/models/CatalogSyncProgress.h"

#include <algorithm>

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

CatalogSyncProgress::CatalogSyncProgress(QObject* parent) : QObject(parent) {}

void CatalogSyncProgress::update(State state) {
    if (state == state_) return;
    state_ = std::move(state);
    emit stateChanged();
}

std::string CatalogSyncProgress::displayText() const {
    return state_.detail.empty() ? state_.phase : state_.phase + " · " + state_.detail;
}

QString CatalogSyncProgress::placeholderTitle() const {
    if (hasPhase()) return phase();
    return QString::fromStdString(L10nCatalog::localizedText("library.sync.phase.starting"));
}

QString CatalogSyncProgress::fractionText() const {
    if (state_.total < 1) return {};
    return QString::fromStdString(L10nCatalog::formattedText(
        "library.sync.progress_fraction", {std::int64_t(state_.completed), std::int64_t(state_.total)}));
}

double CatalogSyncProgress::barValue() const {
    if (state_.total < 1) return 0;
    return double(std::min(state_.completed, state_.total)) / double(state_.total);
}

}  // namespace quillar

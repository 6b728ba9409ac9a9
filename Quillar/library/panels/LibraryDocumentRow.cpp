#include "Quillar/library/panels/LibraryDocumentRow.h"

#include <algorithm>

#include "Quillar/foundation/text/DeviceLocaleFormat.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"

namespace quillar {

namespace {

std::string text(const std::string& key) { return L10nCatalog::localizedText(key); }

std::string statusKey(LibraryReadingStatus status) {
    switch (status) {
    case LibraryReadingStatus::unread: return "library.badge.unread";
    case LibraryReadingStatus::inProgress: return "library.badge.in_progress";
    case LibraryReadingStatus::read: return "library.badge.read";
    }
    return "library.badge.unread";
}

std::string firstTwoAuthors(const std::vector<std::string>& authors) {
    std::string joined;
    for (std::size_t i = 0; i < std::min<std::size_t>(2, authors.size()); ++i) {
        if (i > 0) joined += ", ";
        joined += authors[i];
    }
    return joined;
}

void decideReading(LibraryDocumentRow& row, const LibraryDocumentRow::Facts& facts) {
    row.status = facts.readingState ? facts.readingState->status() : LibraryReadingStatus::unread;
    row.percent = facts.readingState ? facts.readingState->progressPercent() : 0;
    const bool partial = row.percent >= 1 && row.percent <= 99;
    switch (row.status) {
    case LibraryReadingStatus::unread:
        row.readingBadgeKey = statusKey(row.status);
        row.readingColour = "accent";
        row.dotColour = "accent";
        break;
    case LibraryReadingStatus::inProgress:
        if (row.percent == 0) row.readingBadgeKey = statusKey(row.status);
        else row.percentText = percentText(row.percent, facts.languageCode);
        row.showsProgressBar = true;
        row.readingColour = "orange";
        row.dotColour = "orange";
        break;
    case LibraryReadingStatus::read:
        row.readingBadgeKey = statusKey(row.status);
        if (partial) {
            row.percentText = percentText(row.percent, facts.languageCode);
            row.showsProgressBar = true;
        }
        row.readingColour = "secondary";
        break;
    }
    if (!row.readingBadgeKey.empty()) row.readingBadgeText = text(row.readingBadgeKey);
}

void decideControls(LibraryDocumentRow& row, const RemoteDocument& document, const LibraryDocumentRow::Facts& facts) {
    row.showsStar = !facts.isSelecting;
    row.starred = facts.readingState && facts.readingState->starred;
    row.starSymbol = row.starred ? "star.fill" : "star";
    row.starEnabled = !facts.isSyntheticFixture && !LibraryDocumentRow::isSample(document) && !facts.inTrash &&
                      !facts.isBulkWorking;
    row.starAccessibilityLabel = text(row.starred ? "library.action.unstar" : "library.action.star");
    row.showsSelectionMark = facts.isSelecting;
    row.selectionSymbol = facts.isSelected ? "checkmark.circle.fill" : "circle";
    row.mainEnabled = facts.isSelecting ? !(facts.isBulkWorking || facts.isSyntheticFixture)
                                        : !LibraryDocumentRow::isOpenDisabled(document, facts);
    if (facts.isSelecting)
        row.accessibilityHint = text(facts.isSelected ? "library.action.deselect" : "library.action.select");
    if (facts.isOpening) row.accessory = LibraryDocumentRow::Accessory::spinner;
    else if (facts.isQueued) row.accessory = LibraryDocumentRow::Accessory::queued;
    else if (!facts.isSelecting) row.accessory = LibraryDocumentRow::Accessory::chevron;
    if (row.accessory == LibraryDocumentRow::Accessory::queued) row.accessorySymbol = "clock";
    if (row.accessory == LibraryDocumentRow::Accessory::chevron) row.accessorySymbol = "chevron.forward";
}

std::string spokenLabel(const LibraryDocumentRow& row, const RemoteDocument& document) {
    std::string label = row.title + ", " + text(statusKey(row.status));
    if (row.status != LibraryReadingStatus::unread && row.percent >= 1 && row.percent <= 99 && row.percentText)
        label += ", " + *row.percentText;
    if (document.citationCount)
        label += ", " + L10nCatalog::formattedText("library.badge.citations_a11y", {document.citationCount->count});
    if (row.storage != LibraryStorageState::noPDF) label += ", " + row.storageText;
    return label;
}

}  // namespace

bool LibraryDocumentRow::isSample(const RemoteDocument& document) { return document.id.starts_with("sample-"); }

bool LibraryDocumentRow::isOpenDisabled(const RemoteDocument& document, const Facts& facts) {
    return facts.isBulkWorking || !document.fileID || facts.isOpening || facts.isQueued;
}

std::string LibraryDocumentRow::storageSymbolOf(LibraryStorageState state) {
    switch (state) {
    case LibraryStorageState::offline: return "checkmark.circle.fill";
    case LibraryStorageState::notInZozuduStorage: return "icloud.slash";
    case LibraryStorageState::linked: return "link";
    case LibraryStorageState::onWebDAV: return "externaldrive.connected.to.line.below";
    case LibraryStorageState::needsDownload: return "icloud";
    case LibraryStorageState::noPDF: return "";
    }
    return "";
}

std::string LibraryDocumentRow::storageColourOf(LibraryStorageState state) {
    switch (state) {
    case LibraryStorageState::offline: return "green";
    case LibraryStorageState::notInZozuduStorage:
    case LibraryStorageState::noPDF: return "orange";
    default: return "secondary";
    }
}

std::string_view LibraryDocumentRow::accessoryName(Accessory accessory) {
    switch (accessory) {
    case Accessory::none: return "none";
    case Accessory::spinner: return "spinner";
    case Accessory::queued: return "queued";
    case Accessory::chevron: return "chevron";
    }
    return "none";
}

LibraryDocumentRow LibraryDocumentRow::make(const RemoteDocument& document, const Facts& facts) {
    LibraryDocumentRow row;
    row.id = document.id;
    row.hasFile = document.fileID.has_value();
    row.iconSymbol = row.hasFile ? "doc.richtext.fill" : "doc";
    row.title = document.title.empty() ? text("library.untitled") : document.title;
    row.authorsText = firstTwoAuthors(document.authors);
    if (document.year) row.yearText = std::to_string(*document.year);
    if (document.citationCount)
        row.citationText = DeviceLocaleFormat::groupedInteger(document.citationCount->count, facts.languageCode);
    row.storage = storageState(document, facts.hasLocalPDF, facts.webDAVReady);
    row.storageText = text(std::string(badgeKey(row.storage)));
    row.storageSymbol = storageSymbolOf(row.storage);
    row.storageColour = storageColourOf(row.storage);
    decideReading(row, facts);
    row.titleSemibold = row.status == LibraryReadingStatus::unread;
    row.titleSecondary = row.status == LibraryReadingStatus::read;
    decideControls(row, document, facts);
    row.accessibilityLabel = spokenLabel(row, document);
    row.anchorsRowMenuHint = facts.isFirstVisible;
    return row;
}

}  // namespace quillar

#include "Quillar/library/screen/LibraryStorageState.h"

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <memory>

#include "Platform/files/SafePathComponent.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/zozudu/ZozuduFileFacts.h"

namespace quillar {

namespace {

bool hasSafeFileId(const RemoteDocument& document) {
    return document.fileID && safePathComponent(*document.fileID).has_value();
}

bool isGroupDocument(const RemoteDocument& document) {
    return document.groupID && !trimmingWhitespaceAndNewlines(std::string_view(*document.groupID)).empty();
}

}  // namespace

std::string_view badgeKey(LibraryStorageState state) {
    switch (state) {
    case LibraryStorageState::offline: return "library.badge.offline";
    case LibraryStorageState::notInZozuduStorage: return "library.badge.not_in_zozudu_storage";
    case LibraryStorageState::linked: return "library.badge.linked";
    case LibraryStorageState::onWebDAV: return "library.badge.on_webdav";
    case LibraryStorageState::needsDownload: return "library.badge.needs_download";
    case LibraryStorageState::noPDF: return "library.badge.no_pdf";
    }
    return "library.badge.no_pdf";
}

LibraryStorageState storageState(const RemoteDocument& document, bool hasStoredCopy, bool webDAVReady) {
    if (hasStoredCopy && hasSafeFileId(document)) return LibraryStorageState::offline;
    if (!document.fileID) return LibraryStorageState::noPDF;
    const bool isSample = document.id.starts_with("sample-");
    const bool linked = isLinkedFile(document);
    if (!isSample && !linked && !normalizedMD5Hex(document.filehash)) return LibraryStorageState::notInZozuduStorage;
    if (linked) return LibraryStorageState::linked;
    if (isGroupDocument(document) || isSample) return LibraryStorageState::needsDownload;
    if (document.fileInZFS.value_or(true) || webDAVReady) return LibraryStorageState::needsDownload;
    return LibraryStorageState::onWebDAV;
}

LibraryStorageState storageState(const RemoteDocument& document, bool webDAVReady) {
    const bool stored = document.fileID && PDFFileStore::hasPDF(*document.fileID);
    return storageState(document, stored, webDAVReady);
}

std::string percentText(int percent, const std::string& languageCode) {
    const std::string fallback = std::to_string(percent) + "%";
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(languageCode, status);
    if (U_FAILURE(status)) return fallback;
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createPercentInstance(locale, status));
    if (U_FAILURE(status) || !format) return fallback;
    format->setMaximumFractionDigits(0);
    format->setMinimumFractionDigits(0);
    icu::UnicodeString text;
    format->format(static_cast<double>(percent) / 100.0, text);
    std::string out;
    text.toUTF8String(out);
    return out.empty() ? fallback : out;
}

// The catalogue follows the language store's applied code, without tying this file to Qt.
std::string percentText(int percent) { return percentText(percent, L10nCatalog::resolvedLanguageCode()); }

}  // namespace quillar

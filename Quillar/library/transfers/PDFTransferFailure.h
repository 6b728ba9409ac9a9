#pragma once
// A failed PDF transfer as the library screen shows it, with the follow-up actions it offers, and the phase of the
// upload in progress.
#include <optional>
#include <string>

#include "Quillar/library/catalog/records/RemoteDocument.h"

namespace quillar {

enum class PDFUploadPhase { idle, uploading, processing };

enum class PDFTransferFailureKind { download, upload };

struct PDFTransferAction {
    enum class Kind { locateLinkedFile, chooseLinkedFolder, tryAgain, openFileSyncSettings };
    Kind kind = Kind::tryAgain;
    std::optional<RemoteDocument> document;  // none only for openFileSyncSettings

    static PDFTransferAction locateLinkedFile(RemoteDocument d) { return {Kind::locateLinkedFile, std::move(d)}; }
    static PDFTransferAction chooseLinkedFolder(RemoteDocument d) { return {Kind::chooseLinkedFolder, std::move(d)}; }
    static PDFTransferAction tryAgain(RemoteDocument d) { return {Kind::tryAgain, std::move(d)}; }
    static PDFTransferAction openFileSyncSettings() { return {Kind::openFileSyncSettings, std::nullopt}; }

    bool operator==(const PDFTransferAction&) const = default;
};

struct PDFTransferFailure {
    PDFTransferFailureKind kind = PDFTransferFailureKind::download;
    std::string message;
    std::optional<PDFTransferAction> action;
    std::optional<PDFTransferAction> alsoAction;

    bool operator==(const PDFTransferFailure&) const = default;
};

}  // namespace quillar

#pragma once
// How the library screen answers a paper that could not be opened: with the WebDAV set-up when the paper needs a
// WebDAV server that is not ready, else with a download failure and the follow-up actions the error allows.
#include <exception>
#include <optional>
#include <string>

#include "Quillar/library/transfers/PDFTransferFailure.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"
#include "Quillar/sync/webdav/WebDAVSetupRequest.h"
#include "Quillar/sync/ZozuduFileSyncSettings.h"

namespace quillar {

class WebDAVFileSync;

// The file-sync facts the answer depends on, taken once per failure.
struct FileSyncSnapshot {
    ZozuduFileSyncSettings::Mode mode = ZozuduFileSyncSettings::Mode::zozuduStorage;
    bool hasCredentials = false;          // address, user name and a stored password
    bool hasAddressAndUsername = false;   // both not empty
};

// None while no settings were loaded: there is nothing to set up against yet.
std::optional<FileSyncSnapshot> fileSyncSnapshot(const WebDAVFileSync& sync);

// `setUp` or `password` when a personal paper missing from Zozudu storage could come from WebDAV that is not
// ready; none otherwise (and always without a snapshot).
std::optional<WebDAVSetupRequest::Reason> webDAVSetupReason(const std::exception_ptr& error,
                                                            const RemoteDocument& document,
                                                            const std::optional<FileSyncSnapshot>& snapshot);

// The download failure shown for the error, with its follow-up actions carrying the document; none when the
// error's text is blank.
std::optional<PDFTransferFailure> openFailure(const std::exception_ptr& error, const RemoteDocument& document);

// The button text of a follow-up action.
std::string transferActionTitle(const PDFTransferAction& action);

}  // namespace quillar

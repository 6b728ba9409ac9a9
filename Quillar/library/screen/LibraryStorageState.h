#pragma once
// Where a library row's PDF is, as the row's badge shows it, and the reading progress text of a row.
#include <cstdint>
#include <string>
#include <string_view>

namespace quillar {

struct RemoteDocument;

// The codes are fixed: the rows and their badges use them.
enum class LibraryStorageState : std::uint8_t {
    offline = 0,             // a copy of the PDF is stored on this device
    notInZozuduStorage = 1,  // neither a linked file nor a valid MD5 hash in the library
    linked = 2,              // a linked file ("linked_file" in any letter case)
    onWebDAV = 3,            // known not to be in the library's file storage while WebDAV is not ready
    needsDownload = 4,       // can be downloaded when opened
    noPDF = 5,               // the document has no file
};

// The catalogue key of the row badge for a state ("library.badge.…").
std::string_view badgeKey(LibraryStorageState state);

// Classifies a document; `hasStoredCopy` says whether files/<fileID>.pdf exists. A stored copy only counts for a
// file id that is a safe path component, so an outside id can never point the row at another file.
LibraryStorageState storageState(const RemoteDocument& document, bool hasStoredCopy, bool webDAVReady);
// The same, testing for the stored copy under the account data root.
LibraryStorageState storageState(const RemoteDocument& document, bool webDAVReady);

// An integer percentage as a locale's percent text with no fraction digits (42 → "42%" in "en", "%42" in "tr").
std::string percentText(int percent, const std::string& languageCode);
// The same in the language the interface is built in (the language store's applied code).
std::string percentText(int percent);

}  // namespace quillar

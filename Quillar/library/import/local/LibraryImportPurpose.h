#pragma once
// Why the library's file importer is open: to locate a linked file of a document, to choose the base folder of
// linked files (for a document or in general), to add PDFs to Zozudu, or to open PDFs locally.
#include <optional>
#include <variant>

#include "Quillar/library/catalog/records/RemoteDocument.h"

namespace quillar {

struct LibraryImportPurpose {
    struct LocateLinkedFile {
        RemoteDocument document;
        bool operator==(const LocateLinkedFile&) const = default;
    };
    struct ChooseLinkedFolder {
        std::optional<RemoteDocument> document;
        bool operator==(const ChooseLinkedFolder&) const = default;
    };
    struct AddToZozudu {
        bool operator==(const AddToZozudu&) const = default;
    };
    struct OpenLocally {
        bool operator==(const OpenLocally&) const = default;
    };
    std::variant<AddToZozudu, LocateLinkedFile, ChooseLinkedFolder, OpenLocally> value;

    static LibraryImportPurpose addToZozudu() { return {AddToZozudu{}}; }
    static LibraryImportPurpose openLocally() { return {OpenLocally{}}; }
    static LibraryImportPurpose locateLinkedFile(RemoteDocument d) { return {LocateLinkedFile{std::move(d)}}; }
    static LibraryImportPurpose chooseLinkedFolder(std::optional<RemoteDocument> d) {
        return {ChooseLinkedFolder{std::move(d)}};
    }
    bool isAddToZozudu() const { return std::holds_alternative<AddToZozudu>(value); }
    // The importer picks a folder for this purpose, PDFs otherwise.
    bool picksFolder() const { return std::holds_alternative<ChooseLinkedFolder>(value); }
    // Only opening locally takes several files at once.
    bool allowsSeveral() const { return std::holds_alternative<OpenLocally>(value); }
    bool operator==(const LibraryImportPurpose&) const = default;
};

}  // namespace quillar

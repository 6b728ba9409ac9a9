// A catalogue document's attachment facts and whether its stored copy is out of date.
#include "Quillar/library/catalog/records/RemoteDocument.h"

#include "Quillar/library/catalog/records/RemoteFile.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/zozudu/ZozuduFileFacts.h"

namespace quillar {

void RemoteDocument::applyAttachment(const RemoteFile& file) {
    fileID = file.id;
    filehash = file.filehash;
    fileLinkMode = file.linkMode;
    RemoteDocument probe;
    probe.fileLinkMode = file.linkMode;
    fileName = isLinkedFile(probe) ? std::nullopt : file.fileName;
    filePath = file.path;
    fileMtime = file.mtime;
    fileInZFS = file.inZFS;
}

bool RemoteDocument::isLocalCopyOutdated() const {
    if (!fileID || isLinkedFile(*this)) return false;
    if (!PDFFileStore::hasPDF(*fileID)) return false;
    const auto meta = PDFFileStore::storedMeta(*fileID);
    if (!meta) return false;
    const auto stored = normalizedMD5Hex(meta->apiFilehash);
    const auto listed = normalizedMD5Hex(filehash);
    return stored && listed && *stored != *listed;
}

}  // namespace quillar

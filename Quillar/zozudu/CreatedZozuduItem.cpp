#include "Quillar/zozudu/CreatedZozuduItem.h"

namespace quillar {

RemoteDocument CreatedZozuduItem::remoteDocument(TimePoint now) const {
    RemoteDocument document;
    document.id = id;
    document.title = title;
    document.authors = authors;
    document.year = year;
    document.doi = doi;
    document.arxiv = arxiv;
    document.fileID = fileID;
    document.filehash = filehash;
    document.fileSize = fileSize;
    document.groupID = groupID;
    document.created = now;
    document.modified = now;
    if (fileID) {
        document.fileLinkMode = "imported_file";
        document.fileName = fileName;
    }
    return document;
}

}  // namespace quillar

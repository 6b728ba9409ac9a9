#include "Quillar/papers/PaperCardPaper.h"

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"

namespace quillar {

PaperCardPaper PaperCardPaper::forDocument(const RemoteDocument& document, const std::string& cardKey,
                                           bool hasLocalPDF) {
    PaperCardPaper paper;
    paper.documentId = document.id;
    paper.attachmentKey = cardKey;
    if (hasLocalPDF) paper.fileId = cardKey;
    paper.title = document.title.empty() ? cardKey : document.title;
    paper.authors = document.authors;
    paper.year = document.year;
    if (document.groupID && !trimmingWhitespaceAndNewlines(std::string_view(*document.groupID)).empty())
        paper.groupId = document.groupID;
    return paper;
}

}  // namespace quillar

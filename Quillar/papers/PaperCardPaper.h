#pragma once
// The paper a card viewer shows: the library document it belongs to and the card key it is kept under.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillar {

struct RemoteDocument;

struct PaperCardPaper {
    std::string documentId;
    std::string attachmentKey;
    std::optional<std::string> fileId;  // the card key, only while the PDF is on this device
    std::string title;
    std::vector<std::string> authors;
    std::optional<std::int64_t> year;
    std::optional<std::string> groupId;

    // The title falls back to the card key; a blank group id is none.
    static PaperCardPaper forDocument(const RemoteDocument& document, const std::string& cardKey, bool hasLocalPDF);
    bool operator==(const PaperCardPaper&) const = default;
};

}  // namespace quillar

#pragma once
// What the confirmation of an added PDF shows: the item made for it, a catalogue document that may be the same
// paper, and the content fingerprint when the PDF came from the watch folder.
#include <optional>
#include <string>

#include "Quillar/papers/LibraryCatalogDuplicateFinder.h"
#include "Quillar/zozudu/CreatedZozuduItem.h"

namespace quillar {

struct AddPDFConfirmPayload {
    CreatedZozuduItem created;
    std::optional<LibraryCatalogDuplicateFinder::Match> duplicate;
    std::optional<std::string> watchFingerprint;

    const std::string& identity() const { return created.id; }
};

}  // namespace quillar

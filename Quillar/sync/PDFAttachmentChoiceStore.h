#pragma once
// The user's choice of PDF attachment per paper, one JSON payload per account in the user defaults (at most 200
// papers, newest kept). A store whose choices are switched off gives none and writes nothing. Main thread.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/defaults/Defaults.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"
#include "Quillar/library/catalog/records/RemoteFile.h"
#include "Quillar/sync/PDFAttachmentChoice.h"

namespace quillar {

class PDFAttachmentChoiceStore {
public:
    using Papers = std::map<std::string, PDFAttachmentChoice>;  // by paper key
    static constexpr std::size_t maximumPapers = 200;

    struct Sources {
        platform::Defaults* defaults = nullptr;  // the standard defaults when none
        std::function<std::optional<std::string>()> accountID;
        std::function<TimePoint()> now;
        std::function<bool()> isEnabled;
    };

    explicit PDFAttachmentChoiceStore(Sources sources);
    // Standard defaults, the active account, the shared clock; choices on (the rows' Other PDFs menu makes them).
    static PDFAttachmentChoiceStore& shared();
    static void setSharedForTesting(std::shared_ptr<PDFAttachmentChoiceStore> store);

    // The item key, or "g<group>:<item key>" for a group id that is not blank.
    static std::string paperKey(const std::string& itemKey, const std::optional<std::string>& groupID);
    // "lexomir.pdfAttachmentChoice.<account>", or ".signedOut" without one.
    std::string defaultsKey() const;

    std::optional<PDFAttachmentChoice> choice(const RemoteDocument& document) const;
    void record(const RemoteFile& file, const std::string& itemKey, const std::optional<std::string>& groupID);
    // Refreshes the stored choice from the list entry with its key, or forgets it when the list has none.
    void reconcile(const std::vector<RemoteFile>& list, const std::string& itemKey,
                   const std::optional<std::string>& groupID);

    // An unreadable payload, or one of another version, reads as empty.
    Papers loadPapers() const;
    void savePapers(Papers papers);

private:
    bool enabled() const { return sources_.isEnabled && sources_.isEnabled(); }
    platform::Defaults& defaults() const;
    PDFAttachmentChoice choiceFrom(const RemoteFile& file, TimePoint updatedAt) const;

    Sources sources_;
};

}  // namespace quillar

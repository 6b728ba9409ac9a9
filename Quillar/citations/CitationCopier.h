#pragma once
// Copying a library paper's BibTeX entry or citation key to the clipboard, as the citation subsystem does it. Until
// that subsystem is installed the copier is unavailable: it offers nothing and copies nothing.
#include <functional>
#include <memory>
#include <string>

#include "Quillar/citations/QuotedPassage.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"

namespace quillar {

class CitationCopier {
public:
    enum class Kind { bibtex, key };
    struct Result {
        std::string copiedText;
        bool hadFullEntry = false;
        std::string finalStatus;  // the text to show when the copy is done
    };
    using Status = std::function<void(const std::string& text)>;
    using Done = std::function<void(Result)>;

    virtual ~CitationCopier() = default;

    virtual bool isAvailable() const { return false; }
    // Copies the paper's citation of the kind on the main thread, reporting each status text it works through, then
    // answers with the result. Unavailable: nothing is copied and `done` is never called.
    virtual void copy(Kind, const RemoteDocument&, Status, Done) {}
    // Copies a quoted passage with the citation of its paper (plain text, HTML and rich text) and reports the
    // feature's use by the input route (`via`) from the surface. Unavailable: nothing is copied or reported.
    virtual void copyWithCitation(const QuotedPassage&, const std::string& /*via*/, const std::string& /*surface*/) {}

    // The application's copier (the unavailable one until the citation subsystem installs its own).
    static std::shared_ptr<CitationCopier> shared();
    // Null puts back the unavailable copier.
    static void install(std::shared_ptr<CitationCopier> copier);
};

}  // namespace quillar

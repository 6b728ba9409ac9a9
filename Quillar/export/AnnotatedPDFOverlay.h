#pragma once
// The PDF objects the annotated-PDF export adds to a paper, and the rules it shares with readers of marks in PDFs:
// the names of the marks the export writes, and finding and hiding those marks in a PDF opened again.
//
// Names: a highlight or underline is "quillar-" + annotation id + "-p" + one-based page; an ink stamp is
// "quillar-ink-p" + one-based page + "-" + one-based sequence number. The export writes its marks with the author
// (/T) "Quillar".
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/geometry/Rect.h"

namespace quillar::platform {
class PDFDocument;
}

namespace quillar {

class AnnotatedPDFOverlay {
public:
    AnnotatedPDFOverlay() = delete;

    static constexpr const char* ownAuthor = "Quillar";

    // x, y, width and height finite and below 1,000,000 in magnitude, width and height positive: a rectangle a mark
    // can be drawn or written with.
    static bool isUsableRect(const Rect& rect);

    // The annotation id of a highlight or underline mark's name; none for an ink name or any other text.
    static std::optional<std::string> markupIDFromMarkName(const std::string& name);
    // The 0-based page a mark's name encodes (of either form); none when it encodes none or page 0.
    static std::optional<int> pageIndexFromMarkName(const std::string& name);

    // The pages the names encode; names that encode none are left out.
    static std::set<int> pagesOfMarkNames(const std::set<std::string>& names);

    // One of the export's marks that hideOwnMarks hid: its page, its place in the page's annotations and its name.
    struct HiddenOwnMark {
        int pageIndex = 0;
        std::size_t position = 0;
        std::string name;
        bool operator==(const HiddenOwnMark&) const = default;
    };
    // On each given page inside the document, hides every annotation that is shown, whose author is exactly
    // "Quillar" and whose name is in `names`; the annotations stay in the document, only their display changes.
    // Gives the pages on which at least one was hidden, and appends each hidden mark to `hidden` when given.
    static std::set<int> hideOwnMarks(const std::set<std::string>& names, platform::PDFDocument& document,
                                      const std::set<int>& pageIndexes,
                                      std::vector<HiddenOwnMark>* hidden = nullptr);
};

}  // namespace quillar

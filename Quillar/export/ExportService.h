#pragma once
// The export operations of a paper: the annotated-PDF export and what readers need to know of the marks an earlier
// export baked into a PDF. So far it holds the recognition of such a PDF and, as an installable function until the
// export itself lands, the names of the baked-in marks that current annotations and ink supersede.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Quillar/annotations/TextAnnotation.h"

namespace quillar {

class ExportService {
public:
    ExportService() = delete;

    // (page index, drawing data) of each inked page.
    using InkedPages = std::vector<std::pair<std::int64_t, std::string>>;
    using SupersededMarks = std::function<std::optional<std::set<std::string>>(
        std::string_view pdfBytes, const std::vector<TextAnnotation>& annotations, const InkedPages& inkedPages)>;

    // Whether the bytes carry the marker of the app's annotated-PDF export: an annotation title key followed by the
    // product name as a hexadecimal PDF string ("/T <5175696C6C6172>"), or failing that "(Quillar)" anywhere. Two
    // plain forward byte searches over the whole file.
    static bool hasExportMarker(std::string_view pdfBytes);

    // The names of marks baked into the bytes by an earlier export that the annotations and inked pages supersede;
    // none when that cannot be told. Never throws: a failing function counts as none. Thread-safe.
    static std::optional<std::set<std::string>> supersededEmbeddedMarks(std::string_view pdfBytes,
                                                                        const std::vector<TextAnnotation>& annotations,
                                                                        const InkedPages& inkedPages);
    // Installs the function behind supersededEmbeddedMarks; an empty one restores the default, which answers none.
    static void setSupersededEmbeddedMarks(SupersededMarks function);
};

}  // namespace quillar

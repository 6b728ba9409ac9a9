#pragma once
// The paper's text annotations as a PDF pane reads them: the revision that every change raises, the paper they
// belong to, the live annotations and the names of the file's own marks they supersede (the last two answer nothing
// unless a document provides them).
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Quillar/annotations/TextAnnotation.h"

namespace quillar {

class PDFPaneAnnotationDocument {
public:
    virtual ~PDFPaneAnnotationDocument() = default;
    virtual std::uint64_t revision() const = 0;
    virtual std::string fileId() const = 0;
    virtual std::optional<std::string> zozuduItemKey() const = 0;

    // Neither tombstoned nor pending deletion, in document order.
    virtual std::vector<TextAnnotation> liveAnnotations() const { return {}; }
    // Names of the marks embedded in the paper's file that the annotations supersede.
    virtual std::set<std::string> supersededEmbeddedMarks() const { return {}; }
};

}  // namespace quillar

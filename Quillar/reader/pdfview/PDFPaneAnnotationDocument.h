#pragma once
// The paper's text annotations as a PDF pane reads them: the revision that every change raises, the paper they
// belong to, the live annotations, the names of the file's own marks they supersede, and the writing of their marks
// into the shown document's mark layer. The operations beyond the first three answer nothing and write nothing
// unless a document provides them.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Quillar/annotations/TextAnnotation.h"

namespace quillar {

class PDFMarkLayer;
class SoftDarkPDFDocument;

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
    // Replaces the app's marks in the layer by those of `annotations` (highlights, underlines, image areas).
    virtual void mirrorIntoPDF(const std::vector<TextAnnotation>& /*annotations*/, SoftDarkPDFDocument& /*document*/,
                               PDFMarkLayer& /*layer*/) {}
    // How many of the app's marks the layer holds per annotation id.
    virtual std::map<std::string, int> embeddedAnnotationIds(SoftDarkPDFDocument& /*document*/,
                                                             const PDFMarkLayer& /*layer*/) const {
        return {};
    }
    // How many marks the mirror writes per annotation id of `annotations` (highlights, underlines, image areas).
    virtual std::map<std::string, int> expectedMarkCounts(const std::vector<TextAnnotation>& /*annotations*/) const {
        return {};
    }
};

}  // namespace quillar

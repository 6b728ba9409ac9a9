#pragma once
// The paper's text annotations as a PDF pane reads them: the revision that every change raises and the paper
// they belong to.
#include <cstdint>
#include <optional>
#include <string>

namespace quillar {

class PDFPaneAnnotationDocument {
public:
    virtual ~PDFPaneAnnotationDocument() = default;
    virtual std::uint64_t revision() const = 0;
    virtual std::string fileId() const = 0;
    virtual std::optional<std::string> zozuduItemKey() const = 0;
};

}  // namespace quillar

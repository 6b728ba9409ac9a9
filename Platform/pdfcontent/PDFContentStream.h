#pragma once
// A content stream (a page's /Contents, or a form XObject) with the resources it draws from, read operator by
// operator. Resource lookup goes to the stream's own resources, then to those of the stream that drew it, outward.
#include "Platform/pdfcontent/PDFContentOperand.h"
#include "Platform/pdfcontent/PDFContentPage.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace quillar::platform {

class PDFContentOperatorHandler {
public:
    virtual ~PDFContentOperatorHandler() = default;
    // Called for every operator with the operands written before it; the operands left over are cleared afterwards.
    // An inline image (BI … ID … EI) reaches the "EI" call as its one operand. Returning false stops the stream.
    virtual bool handleOperator(std::string_view name, PDFContentOperandStack& operands) = 0;
};

class PDFContentStream {
public:
    // All parts of the page's /Contents in order, with the page's inherited resources.
    static PDFContentStream ofPage(const PDFContentPage& page);
    // A form XObject drawn from parent (which must outlive the result) with the given resources.
    static PDFContentStream ofForm(const PDFContentObject& form, PDFContentObject resources, const PDFContentStream* parent);

    const PDFContentObject& resources() const { return resources_; }
    // category is "Font", "XObject", "Properties", …; none when no stream on the way out has the name.
    std::optional<PDFContentObject> resource(std::string_view category, std::string_view name) const;

    // Reads the stream. Returns false when the handler stopped it. Decoded data beyond maximumBytes is not read.
    bool scan(PDFContentOperatorHandler& handler) const;
    static constexpr std::size_t maximumBytes = 64u << 20;

private:
    PDFContentStream(std::vector<PDFContentObject> parts, PDFContentObject resources, const PDFContentStream* parent);
    std::vector<PDFContentObject> parts_;
    PDFContentObject resources_;
    const PDFContentStream* parent_ = nullptr;
};

}  // namespace quillar::platform

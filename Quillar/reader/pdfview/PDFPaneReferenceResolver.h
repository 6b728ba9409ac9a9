#pragma once
// Resolves a citation marker of the page to the reference items it names; the answer comes later, on the main
// thread, and may be none.
#include <functional>
#include <memory>
#include <string>

namespace quillar {

struct ReferenceCitationPresentation;  // Quillar/citations/ReferenceCitationPresentation.h

class PDFPaneReferenceResolver {
public:
    using Completion = std::function<void(std::shared_ptr<const ReferenceCitationPresentation>)>;
    virtual ~PDFPaneReferenceResolver() = default;
    virtual void resolveReferenceCitation(const std::string& marker, Completion completion) = 0;
};

}  // namespace quillar

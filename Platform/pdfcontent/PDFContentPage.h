#pragma once
// One page of a PDFContentDocument. It keeps its document open.
#include "Platform/geometry/Rect.h"
#include "Platform/pdfcontent/PDFContentObject.h"

#include <memory>

namespace quillar::platform {

class PDFContentPage {
public:
    PDFContentPage(std::shared_ptr<const void> document, PDFContentObject dictionary);

    const PDFContentObject& dictionary() const { return dictionary_; }
    // The media box (inherited), standardised; the null rectangle when the page has none that can be read.
    Rect mediaBox() const;
    // The crop box (inherited, else the media box) clipped to the media box, standardised.
    Rect cropBox() const;
    // The /Rotate value (inherited), a multiple of 90 in 0..<360.
    int rotation() const;
    // The page's resources dictionary, inherited through /Parent; null when there is none.
    PDFContentObject resources() const;

private:
    std::shared_ptr<const void> document_;
    PDFContentObject dictionary_;
};

}  // namespace quillar::platform
